/*
 * Turns horizontal drag into an orbit angle, 100 pixels making 20 degrees, and rebuilds the main
 * camera's pose from the character's position each frame.
 */
#include "game/level/ThridPersonInput.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace game {

using namespace zd;

void ThridPersonInput::start() { Control = gameObject().getComponent<ThirdPersonCharacterControl>(); }

void ThridPersonInput::update() {
  CameraAngle += TouchField->TouchDist.x * CameraAngleSpeed;
  Transform& camera = Ref<Camera>(Camera::main())->transform();
  camera.setPosition(transform().position() + angleAxis(CameraAngle, kUp) * Vec3(0, 3, 4));
  // The position must be set first, since the look direction is measured from where the camera now
  // stands.
  camera.setRotation(lookRotation(transform().position() + Vec3(0, 2, 0) - camera.position(), kUp));
}

void ThridPersonInput::reflect(ClassBuilder<ThridPersonInput>& c) {
  c.field("LeftJoystick", &ThridPersonInput::LeftJoystick).field("TouchField", &ThridPersonInput::TouchField);
}

ZD_REGISTER_COMPONENT(ThridPersonInput);

}  // namespace game
