#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

// The vibration switch beside the sound switch: stored as "Vibration" ("Off" turns it off; absent,
// a crash buzzes), shown by its label and colour.
class VibrationSwitch : public zd::Component {
 public:
  zd::Ref<zd::Image> Button;
  zd::Ref<zd::Text> Label;

  void awake() override;
  void Toggle();  // the button

  // Whether a crash buzzes the device.
  static bool on();

  static void reflect(zd::ClassBuilder<VibrationSwitch>& c);

 private:
  void show();
};

}  // namespace game
