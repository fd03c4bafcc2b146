#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

// The drawing quality beside the sound and vibration switches: each tap goes AUTO → SHARP →
// FAST, stored as "Quality" ("Sharp", "Fast"; absent or "Auto": the window picks the 3D view's
// scale from how long frames take), shown by its label and colour.
class QualitySwitch : public zd::Component {
 public:
  zd::Ref<zd::Image> Button;
  zd::Ref<zd::Text> Label;

  void awake() override;
  void Toggle();  // the button

  static void reflect(zd::ClassBuilder<QualitySwitch>& c);

 private:
  void show();
};

}  // namespace game
