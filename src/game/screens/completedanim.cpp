#include "game/screens/completedanim.h"

#include "platform/tween/Tween.h"

namespace game {

using namespace zd;

void completedanim::start() {
  Tween::moveFrom(*Title, {.y = 1500, .delay = 0.05f, .ease = EaseType::easeInBounce});
  Tween::moveFrom(*home, {.y = -5500, .delay = 0.5f, .ease = EaseType::easeInBounce});
  Tween::moveFrom(*Next, {.y = -5500, .delay = 0.25f, .ease = EaseType::easeInBounce});
  Tween::moveFrom(*more, {.y = -5500, .delay = 0.75f, .ease = EaseType::easeInBounce});
  // The coin settlement of the result screens follows here, in this same call, so that a
  // missing element above also stops it. It arrives with the result-screens work.
}

void completedanim::reflect(ClassBuilder<completedanim>& c) {
  c.field("Title", &completedanim::Title)
      .field("home", &completedanim::home)
      .field("Next", &completedanim::Next)
      .field("more", &completedanim::more);
}

ZD_REGISTER_COMPONENT(completedanim);

}  // namespace game
