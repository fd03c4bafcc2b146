#pragma once
#include "game/screens/ResultScreen.h"

namespace game {

// The level-won screen: the title drops in from above, the buttons rise from below (the
// next-level button before the home button).
class completedanim : public ResultScreen {
 public:
  zd::Ref<zd::GameObject> Next;

  void start() override;

  static void reflect(zd::ClassBuilder<completedanim>& c);
};

}  // namespace game
