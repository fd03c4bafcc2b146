#include "game/screens/menuanim.h"

#include "platform/tween/Tween.h"

namespace game {

using namespace zd;

void menuanim::beforeEntrance() {
  Tween::scaleFrom(*shadebg, {.x = 0, .y = 0, .time = 0.2f, .delay = 5, .ease = EaseType::spring});
}

void menuanim::reflect(ClassBuilder<menuanim>& c) {
  reflectShared(c);
  c.field("shadebg", &menuanim::shadebg);
}

ZD_REGISTER_COMPONENT(menuanim);

}  // namespace game
