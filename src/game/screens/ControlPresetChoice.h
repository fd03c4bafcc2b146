#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// The choice of driving controls before a level: on-screen buttons, a car that keeps its gas on,
// steering by tilt (offered only where the device has a sensor), and the buttons mirrored for the
// left hand. The choice is stored at once; the chosen buttons are lit, and the driving hint says
// how the car is then driven.
class ControlPresetChoice : public zd::Component {
 public:
  zd::Ref<zd::GameObject> ButtonsChoice, AutoChoice, TiltChoice, LeftHandedChoice;
  zd::Ref<zd::GameObject> DrivingHint;  // carries the Text
  zd::Color chosen{0.2f, 0.72f, 0.3f, 1}, notChosen{0.3f, 0.36f, 0.52f, 1};

  void start() override;
  void Buttons();
  void Auto();
  void Tilt();
  void LeftHanded();  // on, or off again

  static void reflect(zd::ClassBuilder<ControlPresetChoice>& c);

 private:
  void refresh();
};

}  // namespace game
