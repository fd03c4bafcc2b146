#include "platform/time/Scheduler.h"

#include <algorithm>

#include "platform/core/Boundary.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zd {

namespace {
// Frame times add up in binary fractions, and delays arrive as float seconds (0.2f is
// 3e-9 above 0.2): a microsecond of slack keeps a call on the frame it is due.
constexpr double kEpsilon = 1e-6;
bool alive(const std::weak_ptr<const Object>& life, const Component* c) { return !life.expired() && !c->isDestroyed(); }
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept { h.promise().resumeAt = Scheduler::current().now() + seconds; }

void Scheduler::schedule(Component& owner, std::string_view method, float seconds) {
  calls_.push_back({&owner, owner.weak_from_this(), std::string(method), now_ + std::max(0.0f, seconds), seq_++});
}

// Runs the routine up to its first wait at once, so one that ends without waiting is never queued.
void Scheduler::start(Component& owner, Routine routine) {
  if (routine.done()) return;
  // Held on the heap so that a Running& stays valid when the routine it steps starts another and
  // routines_ reallocates.
  auto r = std::make_unique<Running>(Running{&owner, owner.weak_from_this(), std::move(routine), seq_++});
  step(*r);
  if (!r->routine.done()) routines_.push_back(std::move(r));
}

void Scheduler::step(Running& r) {
  Boundary::run(r.owner, "routine", [&] { r.routine.resume(); });
}

void Scheduler::runDue() {
  const uint64_t before = seq_;  // work requested while running waits for the next frame
  std::vector<Call> due;
  std::erase_if(calls_, [&](Call& c) {
    if (c.seq >= before || c.due > now_ + kEpsilon) return false;
    due.push_back(std::move(c));
    return true;
  });
  std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) { return a.due < b.due; });
  for (Call& c : due) {
    if (!alive(c.life, c.owner)) continue;
    const ClassInfo* info = Registry::get().find(std::type_index(typeid(*c.owner)));
    const MethodInfo* m = info ? info->method(c.method) : nullptr;
    if (!m || m->takesString) {
      Boundary::report(c.owner, c.method, "no method of that name to call");
      continue;
    }
    Component* owner = c.owner;
    Boundary::run(owner, c.method.c_str(), [&] { m->call(*owner, {}); });
  }
  for (size_t i = 0; i < routines_.size(); ++i) {
    Running& r = *routines_[i];
    if (r.stopped || r.seq >= before || r.routine.done() || !alive(r.life, r.owner)) continue;
    if (r.routine.resumeAt() <= now_ + kEpsilon) step(r);
  }
  std::erase_if(routines_,
                [](const std::unique_ptr<Running>& r) { return r->stopped || r->routine.done() || !alive(r->life, r->owner); });
}

void Scheduler::stopRoutines(Component& owner) {
  for (auto& r : routines_)
    if (r->owner == &owner) r->stopped = true;
}

void Scheduler::dropDestroyed() {
  std::erase_if(calls_, [](const Call& c) { return !alive(c.life, c.owner); });
  // Routines are only marked here, since one may be running now and erasing it would destroy its
  // frame; runDue erases them after its pass.
  for (auto& r : routines_)
    if (!alive(r->life, r->owner)) r->stopped = true;
}

}  // namespace zd
