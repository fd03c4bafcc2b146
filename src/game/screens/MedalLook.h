#pragma once
#include <cstdint>

#include "platform/core/Math.h"

namespace game {

// The colours a medal is drawn in, the same on every screen that shows one.
class MedalLook {
 public:
  static zd::Color colour(int32_t medal);  // 1 bronze, 2 silver, 3 gold; grey for none
};

}  // namespace game
