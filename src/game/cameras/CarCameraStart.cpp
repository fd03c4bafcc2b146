#include "game/cameras/CarCameraStart.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

using namespace zd;

void CarCameraStart::onEnable() {
  GameObject* car = World::current().findWithTag("Player");
  if (!car) return;  // nothing boarded: the camera stays where the scene put it
  Vec3 at = car->transform().position();
  transform().setPosition(at + offset);
  transform().lookAt(at);
}

void CarCameraStart::reflect(ClassBuilder<CarCameraStart>& c) { c.field("offset", &CarCameraStart::offset); }

ZD_REGISTER_COMPONENT(CarCameraStart);

}  // namespace game
