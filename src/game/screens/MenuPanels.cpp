#include "game/screens/MenuPanels.h"

#include "game/cameras/MenuCamera.h"

namespace game {

using namespace zd;

// The flag is process-wide: a menu left with a panel open must not freeze the next one.
void MenuPanels::awake() { MenuCamera::popupShowing = false; }
void MenuPanels::onDestroy() { MenuCamera::popupShowing = false; }

void MenuPanels::Settings() {
  settingsPanel->setActive(true);
  MenuCamera::popupShowing = true;
}

void MenuPanels::Characters() {
  charactersPanel->setActive(true);
  MenuCamera::popupShowing = true;
}

void MenuPanels::Close() {
  settingsPanel->setActive(false);
  charactersPanel->setActive(false);
  MenuCamera::popupShowing = false;
}

void MenuPanels::reflect(ClassBuilder<MenuPanels>& c) {
  c.field("settingsPanel", &MenuPanels::settingsPanel)
      .field("charactersPanel", &MenuPanels::charactersPanel)
      .method("Settings", &MenuPanels::Settings)
      .method("Characters", &MenuPanels::Characters)
      .method("Close", &MenuPanels::Close);
}

ZD_REGISTER_COMPONENT(MenuPanels);

}  // namespace game
