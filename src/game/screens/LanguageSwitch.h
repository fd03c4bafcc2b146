#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace game {

// The settings panel's language choice: each tap takes the next shipped language, stored as
// "Language" (its code, "de"); absent, the game follows the system's. The labels on the screen
// change at once; the label shows the language's own name ("LANGUAGE: DEUTSCH" in German).
class LanguageSwitch : public zd::Component {
 public:
  zd::Ref<zd::Text> Label;

  void awake() override;
  void Cycle();  // the button

  static void reflect(zd::ClassBuilder<LanguageSwitch>& c);

 private:
  void show();
};

}  // namespace game
