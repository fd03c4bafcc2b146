#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace game {

// The quick main-menu entrance: the elements spring in from the left one after another
// within about two seconds. Also sets up the coin total and shows it.
class Newmenuanim : public zd::Component {
 public:
  zd::Ref<zd::GameObject> Play, sound, more, total, title;
  zd::Ref<zd::Text> Totalcoins;

  void awake() override;
  void start() override;

  static void reflect(zd::ClassBuilder<Newmenuanim>& c);

 private:
  int32_t Totalcost = 0;
};

}  // namespace game
