#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace game {

// Opens and closes the main menu's settings and character panels. While one is open the
// menu camera holds still, so a drag on the panel does not swing the view behind it.
class MenuPanels : public zd::Component {
 public:
  zd::Ref<zd::GameObject> settingsPanel, charactersPanel;

  void awake() override;
  void onDestroy() override;
  void Settings();
  void Characters();
  void Close();

  static void reflect(zd::ClassBuilder<MenuPanels>& c);
};

}  // namespace game
