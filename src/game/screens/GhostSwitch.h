#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

// The ghost switch of the settings panel: stored as "Ghost" ("Off" keeps the best run's ghost
// out of the levels; absent, it drives), shown by its label and colour.
class GhostSwitch : public zd::Component {
 public:
  zd::Ref<zd::Image> Button;
  zd::Ref<zd::Text> Label;

  void awake() override;
  void Toggle();  // the button

  // Whether a level with a best run shows its ghost.
  static bool on();

  static void reflect(zd::ClassBuilder<GhostSwitch>& c);

 private:
  void show();
};

}  // namespace game
