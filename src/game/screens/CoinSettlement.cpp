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

void CoinSettlement::showLevel(zd::Text& label, int32_t levelCoins) {
  label.show("result.level_coins", {{"coins", std::to_string(levelCoins)}});
}

void CoinSettlement::showTotal(zd::Text& label) {
  label.show("result.total_coins", {{"coins", std::to_string(Store::getInt("TotalCoins"))}});
}

}  // namespace game
