#include "game/screens/VibrationSwitch.h"

#include "platform/store/Store.h"

namespace game {

using namespace zd;

namespace {
constexpr const char* kKey = "Vibration";
constexpr Color kOnColour{0.2f, 0.72f, 0.3f, 1}, kOffColour{0.86f, 0.26f, 0.22f, 1};
}  // namespace

bool VibrationSwitch::on() { return Store::getString(kKey) != "Off"; }

void VibrationSwitch::awake() { show(); }

void VibrationSwitch::Toggle() {
  Store::setString(kKey, on() ? "Off" : "On");
  show();
}

// Text and colour only: the switch adds nothing to what a trace records of the menu.
void VibrationSwitch::show() {
  const bool buzzes = on();
  Button->color = buzzes ? kOnColour : kOffColour;
  Label->text = buzzes ? "VIBRATION: ON" : "VIBRATION: OFF";
}

void VibrationSwitch::reflect(ClassBuilder<VibrationSwitch>& c) {
  c.field("Button", &VibrationSwitch::Button).field("Label", &VibrationSwitch::Label).method("Toggle", &VibrationSwitch::Toggle);
}

ZD_REGISTER_COMPONENT(VibrationSwitch);

}  // namespace game
