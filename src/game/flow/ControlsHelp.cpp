#include "game/flow/ControlsHelp.h"

#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace game {

using namespace zd;

std::string ControlsHelp::drivingHint(const ControlSettings& s, bool tiltSensor) {
  const bool left = s.leftHanded;
  switch (s.shown(tiltSensor)) {
    case ControlSettings::Preset::Auto:
      return left ? "The car drives itself: steer on the right, BRAKE on the left to slow or reverse"
                  : "The car drives itself: steer with the arrows, BRAKE to slow or reverse";
    case ControlSettings::Preset::Tilt:
      return left ? "Tilt to steer, hold GAS on the left to drive" : "Tilt to steer, hold GAS to drive";
    case ControlSettings::Preset::Buttons: break;
  }
  return left ? "Steer with the arrows on the right, hold GAS on the left" : "Steer with the arrows, hold GAS to drive";
}

void ControlsHelp::awake() {
  Drive->getComponent<Text>()->text = "Board a car. " + drivingHint(ControlSettings::read(), Input::state().tiltSensor()) +
                                      ". Run down zombies, reach the finish.";
}

void ControlsHelp::reflect(ClassBuilder<ControlsHelp>& c) { c.field("Drive", &ControlsHelp::Drive); }

ZD_REGISTER_COMPONENT(ControlsHelp);

}  // namespace game
