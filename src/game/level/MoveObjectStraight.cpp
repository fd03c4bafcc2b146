/*
 * Steps its object towards a target each frame.
 */
#include "game/level/MoveObjectStraight.h"

#include "platform/time/Clock.h"

namespace game {

using namespace zd;

void MoveObject::update() {
  // Read anew each frame, so a moving target is followed.
  Vec3 to = target->transform().position();
  // At speed 3, a frame of 0.02 s gives a step of 0.06.
  transform().setPosition(moveTowards(transform().position(), to, speed * Time::deltaTime()));
}

void MoveObject::reflect(ClassBuilder<MoveObject>& c) {
  c.field("target", &MoveObject::target).field("speed", &MoveObject::speed);
}

ZD_REGISTER_COMPONENT(MoveObject);

}  // namespace game
