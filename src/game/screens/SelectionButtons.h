#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

// The buttons of the scenes that follow a character choice: each goes on to a level through
// the loading screen, or back to the menu.
class SelectionButtons : public zd::Component {
 public:
  void Open(std::string scene);  // through the loading screen
  void Back();                   // straight to the menu

  static void reflect(zd::ClassBuilder<SelectionButtons>& c);
};

}  // namespace game
