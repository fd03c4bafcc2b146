#include "game/screens/failanim.h"

#include "platform/tween/Tween.h"

namespace game {

using namespace zd;

void failanim::start() {
  Tween::moveFrom(*Title, {.x = -1500, .delay = 0.05f, .ease = EaseType::easeInCirc});
  Tween::moveFrom(*home, {.x = -1500, .delay = 0.5f, .ease = EaseType::easeInCirc});
  Tween::moveFrom(*retry, {.x = -1500, .delay = 0.25f, .ease = EaseType::easeInCirc});
  Tween::moveFrom(*more, {.x = -1500, .delay = 0.75f, .ease = EaseType::easeInCirc});
  // The coin settlement of the result screens follows here, in this same call, so that a
  // missing element above also stops it. It arrives with the result-screens work.
}

void failanim::reflect(ClassBuilder<failanim>& c) {
  c.field("Title", &failanim::Title)
      .field("home", &failanim::home)
      .field("retry", &failanim::retry)
      .field("more", &failanim::more);
}

ZD_REGISTER_COMPONENT(failanim);

}  // namespace game
