#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace game {

// A big coin figure on a result screen that counts up to the number its source label ends
// with ("Level Coins:30" → 0, 1, … 30) over `seconds` of game time; the source keeps its own
// text.
class CoinCountUp : public zd::Component {
 public:
  zd::Ref<zd::Text> source, figure;
  std::string prefix = "+";
  float delay = 0.6f, seconds = 1.2f;

  void update() override;

  static void reflect(zd::ClassBuilder<CoinCountUp>& c);

 private:
  float elapsed_ = 0;
};

}  // namespace game
