#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace game {

// The level-won screen: the title drops in from above, the buttons rise from below (the
// next-level button before the home button); then the level's coins are settled into the
// stored total, and both figures are shown each frame.
class completedanim : public zd::Component {
 public:
  zd::Ref<zd::GameObject> Title, home, Next, more;
  zd::Ref<zd::Text> Coins, Totalcoins;

  void start() override;
  void update() override;

  static void reflect(zd::ClassBuilder<completedanim>& c);

 private:
  int32_t Levelcoins = 0;  // the level's coins as settled
  int32_t Totalcost = 0;   // declared by the game; nothing reads or writes it
};

}  // namespace game
