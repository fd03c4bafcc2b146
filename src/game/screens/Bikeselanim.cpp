#include "game/screens/Bikeselanim.h"

#include <string>

#include "platform/store/Store.h"

namespace game {

using namespace zd;

void Bikeselanim::start() {
  bike2cost->setActive(false);
  bike3cost->setActive(false);
  buy1->setActive(false);
  buy2->setActive(false);
  Totalcost = Store::getInt("TotalCoins");
  instance = this;
}

void Bikeselanim::update() { Totalcoins->show("common.total", {{"coins", std::to_string(Totalcost)}}); }

void Bikeselanim::BuyBike2() {
  // Already owned: returning here keeps a second press from charging again.
  if (Store::getInt("BikeBuy1") == 1) return;
  int32_t coins = Store::getInt("TotalCoins");  // fresh: the total may have changed since the screen opened
  // Coins equal to the price are enough: 1500 buys at a price of 1500 and leaves 0.
  if (coins < bike2price) return;
  Store::setInt("TotalCoins", coins - bike2price);
  Store::setInt("BikeBuy1", 1);
  Totalcost = coins - bike2price;
  // Owned and centred: nothing left to sell here.
  buy1->setActive(false);
  bike2cost->setActive(false);
}

void Bikeselanim::BuyBike3() {
  // Item 3 is marked owned with 2, not 1; Bikeselbtnprevnext tests for the same value.
  if (Store::getInt("BikeBuy2") == 2) return;
  int32_t coins = Store::getInt("TotalCoins");
  if (coins < bike3price) return;
  Store::setInt("TotalCoins", coins - bike3price);
  Store::setInt("BikeBuy2", 2);
  Totalcost = coins - bike3price;
  buy2->setActive(false);
  bike3cost->setActive(false);
}

void Bikeselanim::reflect(ClassBuilder<Bikeselanim>& c) {
  c.field("Totalcoins", &Bikeselanim::Totalcoins)
      .field("bike2cost", &Bikeselanim::bike2cost)
      .field("bike3cost", &Bikeselanim::bike3cost)
      .field("buy1", &Bikeselanim::buy1)
      .field("buy2", &Bikeselanim::buy2)
      .field("bike2price", &Bikeselanim::bike2price)
      .field("bike3price", &Bikeselanim::bike3price)
      .method("BuyBike2", &Bikeselanim::BuyBike2)
      .method("BuyBike3", &Bikeselanim::BuyBike3);
}

ZD_REGISTER_COMPONENT(Bikeselanim);

}  // namespace game
