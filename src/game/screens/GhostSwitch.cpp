#include "game/screens/GhostSwitch.h"

#include "platform/store/Store.h"

namespace game {

using namespace zd;

namespace {
constexpr const char* kKey = "Ghost";
constexpr Color kOnColour{0.2f, 0.72f, 0.3f, 1}, kOffColour{0.86f, 0.26f, 0.22f, 1};
}  // namespace

bool GhostSwitch::on() { return Store::getString(kKey) != "Off"; }

void GhostSwitch::awake() { show(); }

void GhostSwitch::Toggle() {
  Store::setString(kKey, on() ? "Off" : "On");
  show();
}

// Text and colour only, like the vibration switch: nothing for a trace to record but the key.
void GhostSwitch::show() {
  const bool drives = on();
  Button->color = drives ? kOnColour : kOffColour;
  Label->text = drives ? "GHOST: ON" : "GHOST: OFF";
}

void GhostSwitch::reflect(ClassBuilder<GhostSwitch>& c) {
  c.field("Button", &GhostSwitch::Button).field("Label", &GhostSwitch::Label).method("Toggle", &GhostSwitch::Toggle);
}

ZD_REGISTER_COMPONENT(GhostSwitch);

}  // namespace game
