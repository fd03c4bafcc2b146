#pragma once
#include "game/level/FixedTouchField.h"
#include "platform/controls/ThirdPersonCharacterControl.h"
#include "platform/controls/VirtualJoystick.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// The third-person view: a horizontal drag on the touch field orbits the main camera about
// the character; the camera sits behind and above it, looking at a point above it.
class ThridPersonInput : public zd::Component {
 public:
  zd::Ref<zd::VirtualJoystick> LeftJoystick;  // held only
  zd::Ref<FixedTouchField> TouchField;

  void start() override;
  void update() override;

  static void reflect(zd::ClassBuilder<ThridPersonInput>& c);

 protected:
  zd::Ref<zd::ThirdPersonCharacterControl> Control;
  float CameraAngle = 0;          // degrees about the world up axis; never wrapped
  float CameraAngleSpeed = 0.2f;  // degrees per pixel of drag
};

}  // namespace game
