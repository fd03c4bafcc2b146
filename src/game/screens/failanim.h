#pragma once
#include "game/screens/ResultScreen.h"

namespace game {

// The level-failed screen: everything comes in from the left (the retry button before the
// home button); the level's coins are settled as on a win.
class failanim : public ResultScreen {
 public:
  zd::Ref<zd::GameObject> retry;

  void start() override;

  static void reflect(zd::ClassBuilder<failanim>& c);
};

}  // namespace game
