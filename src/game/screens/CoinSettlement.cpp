/*
 * The level's coins overwrite "Coins" but accumulate in "TotalCoins", so every settle call adds
 * them again; the result screens call it once, from start.
 */
#include "game/screens/CoinSettlement.h"

#include "platform/store/Store.h"

namespace game {

using namespace zd;

int32_t CoinSettlement::settle(int32_t levelCoins) {
  Store::setInt("Coins", levelCoins);
  int32_t settled = Store::getInt("Coins");
  // A stored 100 and 30 level coins give 130.
  Store::setInt("TotalCoins", Store::getInt("TotalCoins") + levelCoins);
  return settled;
}

std::string CoinSettlement::levelLabel(int32_t levelCoins) { return "Level Coins:" + std::to_string(levelCoins); }

std::string CoinSettlement::totalLabel() { return "Total Coins:" + std::to_string(Store::getInt("TotalCoins")); }

}  // namespace game
