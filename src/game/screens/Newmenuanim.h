#pragma once
#include "game/screens/MenuEntrance.h"

namespace game {

// The quick main-menu entrance: the elements spring in from the left one after another
// within about two seconds.
class Newmenuanim : public MenuEntrance {
 public:
  Newmenuanim() : MenuEntrance({0.05f, 0.125f, 0.5f, 0.75f, 1.15f}) {}

  static void reflect(zd::ClassBuilder<Newmenuanim>& c);
};

}  // namespace game
