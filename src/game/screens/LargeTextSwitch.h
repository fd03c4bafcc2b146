#pragma once
#include "game/screens/OnOffSwitch.h"
#include "platform/ui/LargeText.h"

namespace game {

// "Large text" beside the back button, stored as "LargeText": on, every label is drawn larger
// (LargeText), still fitted to its widget. Off until the player turns it on.
class LargeTextSwitch : public OnOffSwitch {
 public:
  LargeTextSwitch() : OnOffSwitch(zd::LargeText::kKey, "settings.large_text_on", "settings.large_text_off", false) {}
  static void reflect(zd::ClassBuilder<LargeTextSwitch>& c) { reflectSwitch(c); }
};

}  // namespace game
