#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace game {

// The selection screen's shop: owns the price and buy objects of items 2 and 3 and shows
// the coin total read when the screen opened. Registers itself as the scene's instance.
class Bikeselanim : public zd::Component {
 public:
  static inline zd::Ref<Bikeselanim> instance;

  zd::Ref<zd::Text> Totalcoins;
  zd::Ref<zd::GameObject> bike2cost, bike3cost;  // price objects of items 2 and 3
  zd::Ref<zd::GameObject> buy1, buy2;            // buy buttons of items 2 and 3
  int32_t bike2price = 1500, bike3price = 5000;  // what the price objects show

  void start() override;
  void update() override;
  // The buy buttons: buy the character when the stored total covers its price.
  void BuyBike2();
  void BuyBike3();

  static void reflect(zd::ClassBuilder<Bikeselanim>& c);

 private:
  int32_t Totalcost = 0;
};

}  // namespace game
