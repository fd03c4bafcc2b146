#include "platform/anim/AnimationModule.h"

#include <algorithm>

#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Boundary.h"
#include "platform/time/Clock.h"

namespace zd {

AnimationModule* AnimationModule::current() {
  Services* s = Services::currentOrNull();
  return s ? s->module<AnimationModule>() : nullptr;
}

void AnimationModule::add(AnimationPlayer& p) {
  // A second entry for the same player would run its clip at double speed.
  if (std::find(players_.begin(), players_.end(), &p) == players_.end()) players_.push_back(&p);
}

void AnimationModule::remove(AnimationPlayer& p) { std::erase(players_, &p); }

void AnimationModule::advance(float seconds) {
  // An index stays usable if a player is added during the loop and the vector reallocates; an
  // iterator would not.
  for (size_t i = 0; i < players_.size(); ++i) {
    AnimationPlayer* p = players_[i];
    Boundary::run(p, "animate", [&] { p->advance(seconds); });
  }
}

ZD_ENGINE_MODULE(animation, [](Services& s) -> std::unique_ptr<Services::Module> {
  auto m = std::make_unique<AnimationModule>();
  s.addWork(Services::Phase::Animate, [p = m.get()] { p->advance(Time::deltaTime()); });
  return m;
});

}  // namespace zd
