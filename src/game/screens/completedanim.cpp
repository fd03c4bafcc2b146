#include "game/screens/completedanim.h"

namespace game {

using namespace zd;

void completedanim::start() {
  enter(Next, {.y = 1500, .ease = EaseType::easeInBounce}, {.y = -5500, .ease = EaseType::easeInBounce});
}

void completedanim::reflect(ClassBuilder<completedanim>& c) {
  reflectShared(c);
  c.field("Next", &completedanim::Next);
}

ZD_REGISTER_COMPONENT(completedanim);

}  // namespace game
