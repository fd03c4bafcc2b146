#include "game/screens/failanim.h"

namespace game {

using namespace zd;

void failanim::start() {
  const TweenArgs fromLeft{.x = -1500, .ease = EaseType::easeInCirc};
  enter(retry, fromLeft, fromLeft);
}

void failanim::reflect(ClassBuilder<failanim>& c) {
  reflectShared(c);
  c.field("retry", &failanim::retry);
}

ZD_REGISTER_COMPONENT(failanim);

}  // namespace game
