#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace game {

// The level-failed screen: everything comes in from the left (the retry button before the
// home button); then the level's coins are settled as on a win, and both figures are shown
// each frame.
class failanim : public zd::Component {
 public:
  zd::Ref<zd::GameObject> Title, home, retry, more;
  zd::Ref<zd::Text> Coins, Totalcoins;

  void start() override;
  void update() override;

  static void reflect(zd::ClassBuilder<failanim>& c);

 private:
  int32_t Levelcoins = 0;  // the level's coins as settled
  int32_t Totalcost = 0;   // declared by the game; nothing reads or writes it
};

}  // namespace game
