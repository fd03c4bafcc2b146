/*
 * Reacts to the walking character entering or leaving a car's zone by switching that car's
 * controls, which belong to the shared CarsActivate instance. Entering compares the stored
 * "CarBuy" level with the car's threshold to choose between boarding and buying; leaving hides
 * whatever was shown. CarsActivate::start must have set the instance before a zone is entered.
 */
#include "game/level/Car1Colliders.h"

#include "game/level/CarsActivate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace game {

using namespace zd;

namespace {
// An owned car offers boarding; another shows its buy control and price.
void offer(bool owned, Ref<GameObject>& select, Ref<GameObject>& buy, Ref<GameObject>& cost) {
  select->setActive(owned);
  buy->setActive(!owned);
  cost->setActive(!owned);
}

void hide(Ref<GameObject>& select, Ref<GameObject>& buy, Ref<GameObject>& cost) {
  select->setActive(false);
  buy->setActive(false);
  cost->setActive(false);
}
}  // namespace

void Car1Colliders::onTriggerEnter(GameObject& other) {
  if (other.tag != "Charecter1") return;
  Log::write("Car1Entercollider");
  const std::string& own = gameObject().tag;
  // Car 1 has no price, so boarding is offered without reading the store.
  if (own == "Car1") {
    CarsActivate::instance->Selectcar1->setActive(true);
    return;
  }
  if (own != "Car2" && own != "Car3" && own != "Car4" && own != "Car5") return;
  // One number covers all the bought cars: car n is owned from level n - 1 up. At level 2, cars 2
  // and 3 offer boarding while 4 and 5 show their price.
  int32_t level = Store::getInt("CarBuy");
  CarsActivate& g = *CarsActivate::instance;
  if (own == "Car2")
    offer(level >= 1, g.Selectcar2, g.Buy2, g.Car2cost);
  else if (own == "Car3")
    offer(level >= 2, g.Selectcar3, g.Buy3, g.Car3cost);
  else if (own == "Car4")
    offer(level >= 3, g.Selectcar4, g.Buy4, g.Car4cost);
  else
    offer(level >= 4, g.Selectcar5, g.Buy5, g.Car5cost);
}

void Car1Colliders::onTriggerExit(GameObject& other) {
  if (other.tag != "Charecter1") return;
  const std::string& own = gameObject().tag;
  if (own == "Car1") {
    CarsActivate::instance->Selectcar1->setActive(false);
  } else if (own == "Car2") {
    CarsActivate& g = *CarsActivate::instance;
    // All three go, whatever entering showed, because a purchase inside the zone may have swapped
    // them meanwhile.
    hide(g.Selectcar2, g.Buy2, g.Car2cost);
  } else if (own == "Car3") {
    CarsActivate& g = *CarsActivate::instance;
    hide(g.Selectcar3, g.Buy3, g.Car3cost);
  } else if (own == "Car4") {
    CarsActivate& g = *CarsActivate::instance;
    hide(g.Selectcar4, g.Buy4, g.Car4cost);
  } else if (own == "Car5") {
    CarsActivate& g = *CarsActivate::instance;
    hide(g.Selectcar5, g.Buy5, g.Car5cost);
  }
}

void Car1Colliders::reflect(ClassBuilder<Car1Colliders>&) {}

ZD_REGISTER_COMPONENT(Car1Colliders);

}  // namespace game
