/*
 * Follows the player from a fixed world side, setting x and z outright and easing only the height,
 * so sideways movement has no lag.
 */
#include "game/cameras/SmooothCameraold.h"

#include "platform/core/World.h"
#include "platform/time/Clock.h"

namespace game {

using namespace zd;

void SmooothCameraold::start() { target = World::current().findWithTag("Player"); }

void SmooothCameraold::lateUpdate() {
  if (!target.valid()) return;
  const Transform& t = target->transform();
  float h = lerp(transform().position().y, t.position().y + height, heightDamping * Time::deltaTime());
  // The half turn makes forward point to -Z and the minus flips it back: a player at z 0 with
  // distance 10 puts the camera at z 10.
  Vec3 p = t.position() - distance * (angleAxis(180, kUp) * kForward);
  transform().setPosition({p.x, h, p.z});
  transform().lookAt(t.position());
}

void SmooothCameraold::reflect(ClassBuilder<SmooothCameraold>& c) {
  c.field("distance", &SmooothCameraold::distance)
      .field("height", &SmooothCameraold::height)
      .field("heightDamping", &SmooothCameraold::heightDamping)
      .field("rotationDamping", &SmooothCameraold::rotationDamping);
}

ZD_REGISTER_COMPONENT(SmooothCameraold);

}  // namespace game
