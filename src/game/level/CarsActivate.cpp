#include "game/level/CarsActivate.h"

#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace game {

using namespace zd;

void CarsActivate::start() {
  // Car1Colliders dereferences this without a check, so it has to be set before the character
  // reaches a zone.
  instance = this;
  Car2cost->setActive(false);
  Car3cost->setActive(false);
  Car4cost->setActive(false);
  Car5cost->setActive(false);
  controls->setActive(false);
  Carcamera->setActive(false);
  Playcar1->setActive(false);
  Playcar2->setActive(false);
  Selectcar1->setActive(false);
  Selectcar2->setActive(false);
  Selectcar3->setActive(false);
  Selectcar4->setActive(false);
  Selectcar5->setActive(false);
  Playcar3->setActive(false);
  Playcar4->setActive(false);
  Playcar5->setActive(false);
}

void CarsActivate::update() {
  Totalcost = Store::getInt("TotalCoins");
  Totalcoins->show("common.total", {{"coins", std::to_string(Totalcost)}});
}

// Cars 1, 3, 4 and 5 board alike; car 2 has its own order.
void CarsActivate::board(Ref<GameObject>& parked, Ref<GameObject>& select, Ref<GameObject>& drivable) {
  // The parked car and the drivable one are separate objects: one is hidden and the other shown.
  // The main camera stays on until the drivable car is active, and only then does the car camera
  // take over.
  Walkcharecter1->setActive(false);
  parked->setActive(false);
  charecterui->setActive(false);
  controls->setActive(true);
  select->setActive(false);
  drivable->setActive(true);
  maincamera->setActive(false);
  Carcamera->setActive(true);
  Entrycollider->setActive(false);
}

void CarsActivate::playerbike1btn() { board(Car1, Selectcar1, Playcar1); }

void CarsActivate::playerbike2btn() {
  // The same nine objects end in the same states as in board, but here the main camera goes off
  // early, before the car is swapped, and the car camera comes on after it. A new object to switch
  // on boarding has to be added in both places.
  Walkcharecter1->setActive(false);
  maincamera->setActive(false);
  Car2->setActive(false);
  Selectcar2->setActive(false);
  charecterui->setActive(false);
  controls->setActive(true);
  Playcar2->setActive(true);
  Carcamera->setActive(true);
  Entrycollider->setActive(false);
}

void CarsActivate::playerbike3btn() { board(Car3, Selectcar3, Playcar3); }
void CarsActivate::playerbike4btn() { board(Car4, Selectcar4, Playcar4); }
void CarsActivate::playerbike5btn() { board(Car5, Selectcar5, Playcar5); }

void CarsActivate::buy(const char* logLine, int32_t price, int32_t level, Ref<GameObject>& cost, Ref<GameObject>& buyControl,
                       Ref<GameObject>& select) {
  Log::write(logLine);
  // A car owned already (bought a moment ago, or with a dearer one) costs nothing again, and
  // its level is never written back over a higher one.
  if (Store::getInt("CarBuy") >= level) {
    cost->setActive(false);
    buyControl->setActive(false);
    select->setActive(true);
    return;
  }
  // The total is read here and spent from this reading, not from the copy of the last frame,
  // so coins credited earlier in this frame are not lost.
  int32_t total = Store::getInt("TotalCoins");
  if (total < price) {
    cost->setActive(true);
    buyControl->setActive(true);
    return;
  }
  Totalcost = total - price;
  Store::setInt("TotalCoins", Totalcost);
  cost->setActive(false);
  buyControl->setActive(false);
  select->setActive(true);
  Store::setInt("CarBuy", level);
}

// The third argument is the car's number less one and must agree with the thresholds in
// Car1Colliders::onTriggerEnter; otherwise a car could be paid for and still show its price.
void CarsActivate::buy2() { buy("Buy2", 10000, 1, Car2cost, Buy2, Selectcar2); }
void CarsActivate::buy3() { buy("Buy3", 50000, 2, Car3cost, Buy3, Selectcar3); }
void CarsActivate::buy4() { buy("Buy4", 150000, 3, Car4cost, Buy4, Selectcar4); }
void CarsActivate::buy5() { buy("Buy5", 500000, 4, Car5cost, Buy5, Selectcar5); }

// Totalcost is registered as a field too, but a value given to it lasts only until the next update
// reads the store.
void CarsActivate::reflect(ClassBuilder<CarsActivate>& c) {
  c.field("Car1", &CarsActivate::Car1)
      .field("Car2", &CarsActivate::Car2)
      .field("Car3", &CarsActivate::Car3)
      .field("Car4", &CarsActivate::Car4)
      .field("Car5", &CarsActivate::Car5)
      .field("Playcar1", &CarsActivate::Playcar1)
      .field("Playcar2", &CarsActivate::Playcar2)
      .field("Playcar3", &CarsActivate::Playcar3)
      .field("Playcar4", &CarsActivate::Playcar4)
      .field("Playcar5", &CarsActivate::Playcar5)
      .field("Selectcar1", &CarsActivate::Selectcar1)
      .field("Selectcar2", &CarsActivate::Selectcar2)
      .field("Selectcar3", &CarsActivate::Selectcar3)
      .field("Selectcar4", &CarsActivate::Selectcar4)
      .field("Selectcar5", &CarsActivate::Selectcar5)
      .field("controls", &CarsActivate::controls)
      .field("charecterui", &CarsActivate::charecterui)
      .field("Entrycollider", &CarsActivate::Entrycollider)
      .field("Carcamera", &CarsActivate::Carcamera)
      .field("maincamera", &CarsActivate::maincamera)
      .field("Walkcharecter1", &CarsActivate::Walkcharecter1)
      .field("Buy2", &CarsActivate::Buy2)
      .field("Buy3", &CarsActivate::Buy3)
      .field("Buy4", &CarsActivate::Buy4)
      .field("Buy5", &CarsActivate::Buy5)
      .field("Totalcoins", &CarsActivate::Totalcoins)
      .field("Car2cost", &CarsActivate::Car2cost)
      .field("Car3cost", &CarsActivate::Car3cost)
      .field("Car4cost", &CarsActivate::Car4cost)
      .field("Car5cost", &CarsActivate::Car5cost)
      .field("PlusPopup", &CarsActivate::PlusPopup)
      .field("Totalcost", &CarsActivate::Totalcost)
      .field("placementId", &CarsActivate::placementId)
      .method("playerbike1btn", &CarsActivate::playerbike1btn)
      .method("playerbike2btn", &CarsActivate::playerbike2btn)
      .method("playerbike3btn", &CarsActivate::playerbike3btn)
      .method("playerbike4btn", &CarsActivate::playerbike4btn)
      .method("playerbike5btn", &CarsActivate::playerbike5btn)
      .method("buy2", &CarsActivate::buy2)
      .method("buy3", &CarsActivate::buy3)
      .method("buy4", &CarsActivate::buy4)
      .method("buy5", &CarsActivate::buy5)
      .method("ShowRewardedAd", &CarsActivate::ShowRewardedAd)
      .method("ShowRewardedVideo", &CarsActivate::ShowRewardedVideo);
}

ZD_REGISTER_COMPONENT(CarsActivate);

}  // namespace game
