#include "game/flow/ControlsHelp.h"

#include "platform/input/Input.h"
#include "platform/text/Strings.h"
#include "platform/ui/Text.h"

namespace game {

using namespace zd;

const char* ControlsHelp::drivingHintKey(const ControlSettings& s, bool tiltSensor) {
  const bool left = s.leftHanded;
  switch (s.shown(tiltSensor)) {
    case ControlSettings::Preset::Auto: return left ? "controls.hint_auto_left" : "controls.hint_auto";
    case ControlSettings::Preset::Tilt: return left ? "controls.hint_tilt_left" : "controls.hint_tilt";
    case ControlSettings::Preset::Buttons: break;
  }
  return left ? "controls.hint_buttons_left" : "controls.hint_buttons";
}

void ControlsHelp::awake() {
  Drive->getComponent<Text>()->show(
      "help.drive_with", {{"controls", Strings::text(drivingHintKey(ControlSettings::read(), Input::state().tiltSensor()))}});
}

void ControlsHelp::reflect(ClassBuilder<ControlsHelp>& c) { c.field("Drive", &ControlsHelp::Drive); }

ZD_REGISTER_COMPONENT(ControlsHelp);

}  // namespace game
