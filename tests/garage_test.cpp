#include <gtest/gtest.h>

#include <map>

#include "EngineFixture.h"
#include "SwitchLog.h"
#include "game/level/Car1Colliders.h"
#include "game/level/CarsActivate.h"
#include "game/level/car2colliders.h"
#include "platform/core/Boundary.h"
#include "platform/store/Store.h"

using namespace zd;
using game::CarsActivate;
using Calls = std::vector<std::string>;

// A garage with every object it refers to, named after its field, in the states the level
// scene gives them.
class GarageTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    build();
    frames(1);  // registers the garage
  }
  void build() {
    objects.clear();
    engine->world.beginBatch();
    GameObject& host = object("Garage");
    garage = &host.addComponent<CarsActivate>();
    auto ref = [&](Ref<GameObject>& field, const std::string& name, bool active) {
      GameObject& o = object(name);
      o.setActive(active);
      objects[name] = &o;
      field = &o;
    };
    CarsActivate& g = *garage;
    Ref<GameObject>* parked[] = {&g.Car1, &g.Car2, &g.Car3, &g.Car4, &g.Car5};
    Ref<GameObject>* drivable[] = {&g.Playcar1, &g.Playcar2, &g.Playcar3, &g.Playcar4, &g.Playcar5};
    Ref<GameObject>* select[] = {&g.Selectcar1, &g.Selectcar2, &g.Selectcar3, &g.Selectcar4, &g.Selectcar5};
    for (int i = 0; i < 5; ++i) {
      std::string n = std::to_string(i + 1);
      ref(*parked[i], "Car" + n, true);
      ref(*drivable[i], "Playcar" + n, false);
      ref(*select[i], "Selectcar" + n, false);
    }
    Ref<GameObject>* buy[] = {&g.Buy2, &g.Buy3, &g.Buy4, &g.Buy5};
    Ref<GameObject>* cost[] = {&g.Car2cost, &g.Car3cost, &g.Car4cost, &g.Car5cost};
    for (int i = 0; i < 4; ++i) {
      ref(*buy[i], "Buy" + std::to_string(i + 2), false);
      ref(*cost[i], "Car" + std::to_string(i + 2) + "cost", false);
    }
    ref(g.controls, "controls", false);
    ref(g.charecterui, "charecterui", true);
    ref(g.Entrycollider, "Entrycollider", true);
    ref(g.Carcamera, "Carcamera", false);
    ref(g.maincamera, "maincamera", true);
    ref(g.Walkcharecter1, "Walkcharecter1", true);
    GameObject& label = object("Totalcoins");
    g.Totalcoins = &label.addComponent<Text>();
    engine->world.endBatch();
  }
  void TearDown() override {
    CarsActivate::instance.reset();
    EngineFixture::TearDown();
  }
  bool shown(const std::string& name) { return objects.at(name)->activeSelf(); }
  // Which of the offer objects are shown, as "Selectcar2 Buy2 Car2cost".
  std::string offers() {
    std::string out;
    for (const char* n : {"Selectcar1", "Selectcar2", "Buy2", "Car2cost", "Selectcar3", "Buy3", "Car3cost", "Selectcar4", "Buy4",
                          "Car4cost", "Selectcar5", "Buy5", "Car5cost"})
      if (shown(n)) out += (out.empty() ? "" : " ") + std::string(n);
    return out;
  }
  GameObject& zone(const std::string& tag) {
    GameObject& z = object("Zone" + tag);
    z.tag = tag;
    return z;
  }
  GameObject& character(const std::string& tag) {
    GameObject& c = object(tag);
    c.tag = tag;
    return c;
  }

  CarsActivate* garage;
  std::map<std::string, GameObject*> objects;
};

TEST_F(GarageTest, FirstFrameRegistersAndHidesInOrder) {
  EngineFixture::SetUp();
  build();
  SwitchLog switches(*engine);
  frames(1);
  EXPECT_EQ(CarsActivate::instance.raw(), garage);
  EXPECT_EQ(switches.calls, (Calls{"-Car2cost", "-Car3cost", "-Car4cost", "-Car5cost", "-controls", "-Carcamera", "-Playcar1",
                                   "-Playcar2", "-Selectcar1", "-Selectcar2", "-Selectcar3", "-Selectcar4", "-Selectcar5",
                                   "-Playcar3", "-Playcar4", "-Playcar5"}));
}

TEST_F(GarageTest, LabelShowsTheStoredTotalEachFrame) {
  EXPECT_EQ(garage->Totalcoins->text, "Total:0");
  Store::setInt("TotalCoins", 12345);
  frames(1);
  EXPECT_EQ(garage->Totalcoins->text, "Total:12345");
  EXPECT_EQ(garage->Totalcost, 12345);
}

TEST_F(GarageTest, ZoneTableForEveryTagOwnershipAndCharacter) {
  struct Case {
    std::string zoneTag;
    int carBuy;
    std::string offered;  // for "Charecter1"; the other two characters are always ignored
  } cases[] = {
      {"Car1", 0, "Selectcar1"},    {"Car1", 4, "Selectcar1"}, {"Car2", 0, "Buy2 Car2cost"}, {"Car2", 1, "Selectcar2"},
      {"Car3", 1, "Buy3 Car3cost"}, {"Car3", 2, "Selectcar3"}, {"Car4", 2, "Buy4 Car4cost"}, {"Car4", 3, "Selectcar4"},
      {"Car5", 3, "Buy5 Car5cost"}, {"Car5", 4, "Selectcar5"}, {"Untagged", 4, ""},          {"Player", 0, ""},
  };
  for (auto& c : cases) {
    for (const char* who : {"Charecter1", "Charecter2", "Charecter3"}) {
      SCOPED_TRACE(c.zoneTag + " CarBuy " + std::to_string(c.carBuy) + " " + who);
      SetUp();
      log.clear();
      Store::setInt("CarBuy", c.carBuy);
      GameObject& z = zone(c.zoneTag);
      auto& colliders = z.addComponent<game::Car1Colliders>();
      GameObject& visitor = character(who);
      bool first = std::string(who) == "Charecter1";

      colliders.onTriggerEnter(visitor);
      EXPECT_EQ(offers(), first ? c.offered : "");
      EXPECT_EQ(log, first ? std::vector<std::string>{"Car1Entercollider"} : std::vector<std::string>{});

      colliders.onTriggerExit(visitor);
      EXPECT_EQ(offers(), "");
      EXPECT_EQ(log.size(), first ? 1u : 0u);  // no line on exit
    }
  }
}

TEST_F(GarageTest, ZoneSwitchesRunInOrderAndExitHidesWhateverIsOwned) {
  SwitchLog switches(*engine);
  GameObject& z = zone("Car3");
  auto& colliders = z.addComponent<game::Car1Colliders>();
  GameObject& visitor = character("Charecter1");
  colliders.onTriggerEnter(visitor);
  EXPECT_EQ(switches.calls, (Calls{"-Selectcar3", "+Buy3", "+Car3cost"}));
  switches.clear();
  // Ownership is read from the store on every entry, so this change takes effect without a frame
  // in between.
  Store::setInt("CarBuy", 2);
  colliders.onTriggerEnter(visitor);
  EXPECT_EQ(switches.calls, (Calls{"+Selectcar3", "-Buy3", "-Car3cost"}));
  switches.clear();
  colliders.onTriggerExit(visitor);
  EXPECT_EQ(switches.calls, (Calls{"-Selectcar3", "-Buy3", "-Car3cost"}));
}

// Unlike Car1Colliders, this component serves all three characters, never looks at CarBuy and logs
// nothing. It still checks both tags: "Player" gets no offer, and neither does a zone tagged
// "Car1".
TEST_F(GarageTest, CarTwoZoneOffersBoardingToEveryCharacterOwnedOrNot) {
  for (int carBuy : {0, 1}) {
    for (const char* who : {"Charecter1", "Charecter2", "Charecter3", "Player"}) {
      for (const char* tag : {"Car2", "Car1"}) {
        SCOPED_TRACE(std::string(who) + " " + tag + " CarBuy " + std::to_string(carBuy));
        SetUp();
        Store::setInt("CarBuy", carBuy);
        auto& colliders = zone(tag).addComponent<game::car2colliders>();
        GameObject& visitor = character(who);
        colliders.onTriggerEnter(visitor);
        bool serves = std::string(who) != "Player" && std::string(tag) == "Car2";
        EXPECT_EQ(offers(), serves ? "Selectcar2" : "");
        colliders.onTriggerExit(visitor);
        EXPECT_EQ(offers(), "");
        EXPECT_TRUE(log.empty());
      }
    }
  }
}

// Handlers 1, 3, 4 and 5 share one order, while car 2 switches the main camera off before its
// parked car. In all five the main camera goes off before the car camera comes on, and the entry
// collider goes last.
TEST_F(GarageTest, BoardingSwitchesInTheGamesOrderForEachCar) {
  struct Case {
    void (CarsActivate::*handler)();
    Calls switches;
  } cases[] = {
      {&CarsActivate::playerbike1btn,
       {"-Walkcharecter1", "-Car1", "-charecterui", "+controls", "-Selectcar1", "+Playcar1", "-maincamera", "+Carcamera",
        "-Entrycollider"}},
      {&CarsActivate::playerbike2btn,
       {"-Walkcharecter1", "-maincamera", "-Car2", "-Selectcar2", "-charecterui", "+controls", "+Playcar2", "+Carcamera",
        "-Entrycollider"}},
      {&CarsActivate::playerbike3btn,
       {"-Walkcharecter1", "-Car3", "-charecterui", "+controls", "-Selectcar3", "+Playcar3", "-maincamera", "+Carcamera",
        "-Entrycollider"}},
      {&CarsActivate::playerbike4btn,
       {"-Walkcharecter1", "-Car4", "-charecterui", "+controls", "-Selectcar4", "+Playcar4", "-maincamera", "+Carcamera",
        "-Entrycollider"}},
      {&CarsActivate::playerbike5btn,
       {"-Walkcharecter1", "-Car5", "-charecterui", "+controls", "-Selectcar5", "+Playcar5", "-maincamera", "+Carcamera",
        "-Entrycollider"}},
  };
  int car = 1;
  for (auto& c : cases) {
    SCOPED_TRACE(car++);
    SetUp();
    // Made after SetUp(), so that it listens to this round's engine and does not record the
    // switches of the first frame.
    SwitchLog switches(*engine);
    CarsActivate& g = *garage;
    (g.*c.handler)();
    EXPECT_EQ(switches.calls, c.switches);
  }
}

TEST_F(GarageTest, BuyingSpendsTheStoredTotalAtThePriceOrAbove) {
  struct Car {
    void (CarsActivate::*buy)();
    int price, level;
    std::string n;
  } cars[] = {{&CarsActivate::buy2, 10000, 1, "2"},
              {&CarsActivate::buy3, 50000, 2, "3"},
              {&CarsActivate::buy4, 150000, 3, "4"},
              {&CarsActivate::buy5, 500000, 4, "5"}};
  for (auto& car : cars) {
    // One coin short, the exact price, and one coin over. For car 2 that is 9999, 10000 and 10001
    // coins: the first buys nothing, the others leave 0 and 1.
    for (int extra : {-1, 0, 1}) {
      SCOPED_TRACE("car " + car.n + " total price" + std::to_string(extra));
      SetUp();
      log.clear();
      Store::setInt("TotalCoins", car.price + extra);
      frames(1);
      CarsActivate& g = *garage;
      (g.*car.buy)();
      EXPECT_EQ(log, std::vector<std::string>{"Buy" + car.n});
      bool bought = extra >= 0;
      EXPECT_EQ(Store::getInt("TotalCoins"), bought ? extra : car.price + extra);
      EXPECT_EQ(Store::getInt("CarBuy"), bought ? car.level : 0);
      // A refused purchase must not even create the key, which reading 0 from the store would not
      // reveal.
      EXPECT_EQ(Store::hasKey("CarBuy"), bought);
      EXPECT_EQ(offers(), bought ? "Selectcar" + car.n : "Buy" + car.n + " Car" + car.n + "cost");
    }
  }
}

// The store is empty, so the total is 0 against a price of 150000. The price comes before the buy
// control here, the reverse of entering a zone.
TEST_F(GarageTest, TooFewCoinsShowsThePriceThenTheBuyControl) {
  SwitchLog switches(*engine);
  garage->buy4();
  EXPECT_EQ(switches.calls, (Calls{"+Car4cost", "+Buy4"}));
}

// An owned car costs nothing and only gets its boarding control shown. Buying car 4 at CarBuy 1
// takes 150000 of 200000 coins and sets CarBuy to 3, which covers car 3 as well. Buying car 3 and
// then car 2 from 60000 charges 50000 once, and CarBuy stays 2.
TEST_F(GarageTest, ABuyNeverLowersWhatIsOwnedNorChargesForAnOwnedCar) {
  struct Case {
    const char* label;
    int carBuy;                     // stored before
    std::vector<std::string> buys;  // "2" … "5", in order
    int total, totalAfter, carBuyAfter;
    std::string offers;
  } cases[] = {
      {"car 2 while owning car 4", 3, {"2"}, 10000, 10000, 3, "Selectcar2"},
      {"car 5 owned, no coins", 4, {"5"}, 0, 0, 4, "Selectcar5"},
      {"car 4 while owning car 2 also owns car 3", 1, {"4"}, 200000, 50000, 3, "Selectcar4"},
      {"car 2 twice", 0, {"2", "2"}, 25000, 15000, 1, "Selectcar2"},
      {"car 3 then car 2", 0, {"3", "2"}, 60000, 10000, 2, "Selectcar2 Selectcar3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetUp();
    Store::setInt("CarBuy", c.carBuy);
    Store::setInt("TotalCoins", c.total);
    frames(1);
    log.clear();
    std::vector<std::string> expectedLog;
    for (const std::string& n : c.buys) {
      // Called by name, so the table needs only the car's digit.
      engine->callMethod("CarsActivate", "buy" + n);
      expectedLog.push_back("Buy" + n);
    }
    EXPECT_EQ(log, expectedLog) << "the log line comes first, bought or not";
    EXPECT_EQ(Store::getInt("TotalCoins"), c.totalAfter);
    EXPECT_EQ(Store::getInt("CarBuy"), c.carBuyAfter);
    EXPECT_EQ(offers(), c.offers);
  }
}

TEST_F(GarageTest, CoinsCreditedEarlierInTheFrameAreNotLostByABuy) {
  Store::setInt("TotalCoins", 10000);
  frames(1);                                                        // the garage's copy now holds 10000
  Store::setInt("TotalCoins", Store::getInt("TotalCoins") + 5000);  // a reward in the same frame
  garage->buy2();
  EXPECT_EQ(Store::getInt("TotalCoins"), 5000);
  EXPECT_EQ(garage->Totalcost, 5000);
}

TEST_F(GarageTest, ZonesWithoutTheGarageDoNothingAfterTheLogLine) {
  // Only the registration goes: the garage's objects stay in the world, so offers() can still show
  // that none was switched on.
  CarsActivate::instance.reset();
  auto& colliders = zone("Car1").addComponent<game::Car1Colliders>();
  Boundary::run(&colliders, "onTriggerEnter", [&] { colliders.onTriggerEnter(character("Charecter1")); });
  EXPECT_EQ(log, std::vector<std::string>{"Car1Entercollider"});
  EXPECT_EQ(offers(), "");
}
