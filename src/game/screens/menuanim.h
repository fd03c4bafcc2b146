#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace game {

// The main menu's entrance: every element waits off-screen for about five seconds, then
// springs into place; the shade grows from nothing. Also sets up the coin total and shows it.
class menuanim : public zd::Component {
 public:
  zd::Ref<zd::GameObject> Play, sound, more, total, title, shadebg;
  zd::Ref<zd::Text> Totalcoins;

  void awake() override;
  void start() override;

  static void reflect(zd::ClassBuilder<menuanim>& c);

 private:
  int32_t Totalcost = 0;
};

}  // namespace game
