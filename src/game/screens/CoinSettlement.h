#pragma once
#include <cstdint>
#include <string>

#include "platform/ui/Text.h"

namespace game {

// What the win and fail screens share: settling the level's coins into the stored total,
// and the texts of their two coin labels.
class CoinSettlement {
 public:
  // Stores `levelCoins` under "Coins", adds them to "TotalCoins" once more (the strikes added
  // them already: the result screen doubles the level's coins) and returns "Coins" as read back.
  static int32_t settle(int32_t levelCoins);
  static void showLevel(zd::Text& label, int32_t levelCoins);  // "Level Coins:30"
  static void showTotal(zd::Text& label);                      // "Total Coins:" and the stored total
};

}  // namespace game
