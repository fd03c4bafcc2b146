#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/tween/TweenArgs.h"
#include "platform/ui/Text.h"

namespace game {

// What the level-won and level-failed screens share: the title and three buttons slide in one
// after another (the screen's own button before home), then the level's coins are settled
// into the stored total, and both figures are shown each frame.
class ResultScreen : public zd::Component {
 public:
  zd::Ref<zd::GameObject> Title, home, more;
  zd::Ref<zd::Text> Coins, Totalcoins;

  void update() override;

 protected:
  // `own` is the screen's own button; `titleFrom` and `buttonsFrom` say where each comes from.
  void enter(zd::Ref<zd::GameObject>& own, zd::TweenArgs titleFrom, zd::TweenArgs buttonsFrom);

  // The fields both screens have, under the names their scenes use.
  template <class Screen>
  static void reflectShared(zd::ClassBuilder<Screen>& c) {
    c.field("Title", &ResultScreen::Title)
        .field("home", &ResultScreen::home)
        .field("more", &ResultScreen::more)
        .field("Coins", &ResultScreen::Coins)
        .field("Totalcoins", &ResultScreen::Totalcoins);
  }

 private:
  int32_t Levelcoins = 0;  // the level's coins as settled
  int32_t Totalcost = 0;   // declared by the game; nothing reads or writes it
};

}  // namespace game
