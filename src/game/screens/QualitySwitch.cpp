#include "game/screens/QualitySwitch.h"

#include <array>
#include <string>

#include "platform/store/Store.h"

namespace game {

using namespace zd;

namespace {

constexpr const char* kKey = "Quality";

struct Choice {
  const char* stored;
  const char* labelKey;
  Color colour;
};
constexpr std::array<Choice, 3> kChoices{{
    {"Auto", "settings.quality_auto", {0.2f, 0.72f, 0.3f, 1}},
    {"Sharp", "settings.quality_sharp", {0.2f, 0.5f, 0.9f, 1}},
    {"Fast", "settings.quality_fast", {0.96f, 0.55f, 0.16f, 1}},
}};

size_t current() {
  const std::string stored = Store::getString(kKey);
  for (size_t i = 0; i < kChoices.size(); ++i)
    if (stored == kChoices[i].stored) return i;
  return 0;  // absent or unknown: auto
}

}  // namespace

void QualitySwitch::awake() { show(); }

void QualitySwitch::Toggle() {
  Store::setString(kKey, kChoices[(current() + 1) % kChoices.size()].stored);
  show();
}

// Text and colour only: the switch adds nothing to what a trace records of the menu.
void QualitySwitch::show() {
  const Choice& c = kChoices[current()];
  Button->color = c.colour;
  Label->show(c.labelKey);
}

void QualitySwitch::reflect(ClassBuilder<QualitySwitch>& c) {
  c.field("Button", &QualitySwitch::Button).field("Label", &QualitySwitch::Label).method("Toggle", &QualitySwitch::Toggle);
}

ZD_REGISTER_COMPONENT(QualitySwitch);

}  // namespace game
