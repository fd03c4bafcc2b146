#pragma once
#include "game/screens/MenuEntrance.h"

namespace game {

// The main menu's entrance: every element waits off-screen for about five seconds, then
// springs into place; the shade grows from nothing.
class menuanim : public MenuEntrance {
 public:
  zd::Ref<zd::GameObject> shadebg;

  menuanim() : MenuEntrance({4.85f, 5, 5.25f, 5.5f, 5.5f}) {}

  static void reflect(zd::ClassBuilder<menuanim>& c);

 protected:
  void beforeEntrance() override;
};

}  // namespace game
