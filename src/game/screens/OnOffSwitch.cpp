#include "game/screens/OnOffSwitch.h"

#include <string>

#include "platform/store/Store.h"

namespace game {

using namespace zd;

namespace {
constexpr Color kOnColour{0.2f, 0.72f, 0.3f, 1}, kOffColour{0.86f, 0.26f, 0.22f, 1};
}  // namespace

bool OnOffSwitch::isOn(const char* key) { return Store::getString(key) != "Off"; }

void OnOffSwitch::awake() { show(); }

void OnOffSwitch::Toggle() {
  Store::setString(key_, isOn(key_) ? "Off" : "On");
  show();
}

void OnOffSwitch::show() {
  const bool on = isOn(key_);
  Button->color = on ? kOnColour : kOffColour;
  Label->show(on ? onKey_ : offKey_);
}

}  // namespace game
