#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "game/flow/Loading.h"
#include "game/level/GameplayManager.h"
#include "game/screens/Bikeselanim.h"
#include "game/screens/Bikeselbtnprevnext.h"
#include "game/screens/OnBtnClick.h"
#include "game/screens/charlocks.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Text.h"

using namespace zd;
using game::Bikeselanim;
using game::Bikeselbtnprevnext;
using game::GameplayManager;

namespace {

// The carousel as the selection screen lays it out: the strip, three items with circles,
// the price and buy objects, the coin label, and the two components.
const char* kCarousel = R"({ "objects": [
  { "name": "Bikes", "children": [
    { "name": "bike1", "scale": [1.73, 1.73, 1] }, { "name": "circle1", "scale": [1.73, 1.73, 1] },
    { "name": "bike2", "scale": [0, 0, 1] }, { "name": "circle2", "scale": [0, 0, 1] },
    { "name": "bike3", "scale": [0, 0, 1] }, { "name": "circle3", "scale": [0, 0, 1] } ] },
  { "name": "bike2cost" }, { "name": "bike3cost" }, { "name": "buy1" }, { "name": "buy2" },
  { "name": "Coins", "text": { "text": "" } },
  { "name": "Shop", "components": [ { "type": "Bikeselanim", "fields": {
      "Totalcoins": "Coins", "bike2cost": "bike2cost", "bike3cost": "bike3cost", "buy1": "buy1", "buy2": "buy2",
      "bike2price": 1500, "bike3price": 5000 } } ] },
  { "name": "Arrows", "components": [ { "type": "Bikeselbtnprevnext", "fields": {
      "bike1": "Bikes/bike1", "bike2": "Bikes/bike2", "bike3": "Bikes/bike3",
      "circle1": "Bikes/circle1", "circle2": "Bikes/circle2", "circle3": "Bikes/circle3" } } ] } ] })";

// Active flags of buy1, bike2cost, buy2, bike3cost.
using ShopState = std::array<bool, 4>;

// The helpers look objects up by name at each call, so they keep working after a table test has
// replaced the engine. References taken from them do not, and must be fetched again for each case.
class CarouselTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // A static outlives the test that set it. Without this reset the test that has no registered
    // shop could start with one left over from an earlier scene.
    Bikeselanim::instance = nullptr;
  }
  void buildCarousel() {
    build(kCarousel);
    // This first frame registers the shop and hides its four objects, so a test that wants other
    // flags has to set them after this call.
    frames(1);
  }
  Bikeselbtnprevnext& arrows() { return *named("Arrows").getComponent<Bikeselbtnprevnext>(); }
  Bikeselanim& shop() { return *named("Shop").getComponent<Bikeselanim>(); }
  GameObject& strip() { return named("Bikes"); }
  float stripX() { return strip().transform().localPosition().x; }
  void setStripX(float x) { strip().transform().setLocalPosition({x, 0, 0}); }
  ShopState shopState() {
    return {named("buy1").activeSelf(), named("bike2cost").activeSelf(), named("buy2").activeSelf(),
            named("bike3cost").activeSelf()};
  }
  void setShopState(ShopState s) {
    named("buy1").setActive(s[0]);
    named("bike2cost").setActive(s[1]);
    named("buy2").setActive(s[2]);
    named("bike3cost").setActive(s[3]);
  }
  // In the order of the requests, which the slide table relies on when it compares by index.
  const std::vector<TweenMotion>& motions() { return engine->module<Tweener>()->motions(); }
  std::string label() { return named("Coins").getComponent<Text>()->text; }
  // Presses an arrow and lets the whole slide play out.
  void slide(bool right) {
    right ? arrows().Rightarrow() : arrows().Leftarrow();
    // The last tween to finish is the arriving item's scale, with 0.65 s of delay and 1 s of run,
    // so 1.65 s covers the whole slide; the strip itself is at rest after 0.6 s.
    runUntil(now() + 1.65);
  }
};

struct Req {
  const char* target;
  TweenOp op;
  float value;  // x of the move; x and y of a scale
  float time, delay;
  EaseType ease;
};

std::vector<Req> block(float stripTo, const char* arriving, const char* arrivingCircle, float circleSize, const char* leaving,
                       const char* leavingCircle) {
  return {{"Bikes", TweenOp::moveTo, stripTo, 0.5f, 0.1f, EaseType::linear},
          {arriving, TweenOp::scaleTo, 1.73f, 1, 0.65f, EaseType::easeInOutSine},
          {arrivingCircle, TweenOp::scaleTo, circleSize, 1, 0.45f, EaseType::easeInOutSine},
          {leaving, TweenOp::scaleTo, 0, 1, 0.1f, EaseType::easeInOutSine},
          {leavingCircle, TweenOp::scaleTo, 0, 1, 0.25f, EaseType::easeInOutSine}};
}

}  // namespace

TEST_F(CarouselTest, FirstFrameHidesTheShopAndRegisters) {
  build(kCarousel);  // all four start shown
  frames(2);
  EXPECT_EQ(shopState(), (ShopState{false, false, false, false}));
  EXPECT_EQ(Bikeselanim::instance.raw(), &shop());
  EXPECT_EQ(label(), "Total:0");  // nothing stored: reads 0, and nothing is written
  // The label's 0 is only a default for the missing key. The lock component differs: it does store
  // its count when the key is absent.
  EXPECT_FALSE(Store::hasKey("TotalCoins"));
}

TEST_F(CarouselTest, EachSlideBlockMakesItsRequestsAndSwitchesTheShop) {
  const ShopState allOn{true, true, true, true};
  struct Case {
    const char* name;
    float from;
    bool right;
    int bikeBuy1, bikeBuy2;
    std::vector<Req> requests;
    ShopState after;  // from all four shown
  } cases[] = {
      {"R1, item 2 not owned",
       0,
       true,
       0,
       0,
       block(-1, "bike2", "circle2", 1.83f, "bike1", "circle1"),
       {true, true, false, false}},
      {"R1, BikeBuy1 = 2 is not owned",
       0,
       true,
       2,
       0,
       block(-1, "bike2", "circle2", 1.83f, "bike1", "circle1"),
       {true, true, false, false}},
      {"R1, item 2 owned", 0, true, 1, 0, block(-1, "bike2", "circle2", 1.83f, "bike1", "circle1"), {false, false, false, true}},
      {"R2, item 3 not owned",
       -1,
       true,
       0,
       0,
       block(-2, "bike3", "circle3", 1.9f, "bike2", "circle2"),
       {false, false, true, true}},
      {"R2, BikeBuy2 = 1 is not owned",
       -1,
       true,
       0,
       1,
       block(-2, "bike3", "circle3", 1.9f, "bike2", "circle2"),
       {false, false, true, true}},
      {"R2, item 3 owned", -1, true, 0, 2, block(-2, "bike3", "circle3", 1.9f, "bike2", "circle2"), {false, false, false, false}},
      {"L1", -1, false, 1, 2, block(0, "bike1", "circle1", 1.73f, "bike2", "circle2"), {false, false, false, true}},
      {"L2, item 2 not owned",
       -2,
       false,
       0,
       0,
       block(-1, "bike2", "circle2", 1.83f, "bike3", "circle3"),
       {true, true, false, false}},
      {"L2, item 2 owned",
       -2,
       false,
       1,
       0,
       block(-1, "bike2", "circle2", 1.83f, "bike3", "circle3"),
       {false, false, false, false}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeEngineAt(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures");
    Bikeselanim::instance = nullptr;
    buildCarousel();
    if (c.bikeBuy1) Store::setInt("BikeBuy1", c.bikeBuy1);
    if (c.bikeBuy2) Store::setInt("BikeBuy2", c.bikeBuy2);
    setStripX(c.from);
    setShopState(allOn);
    c.right ? arrows().Rightarrow() : arrows().Leftarrow();
    ASSERT_EQ(motions().size(), c.requests.size());
    for (size_t i = 0; i < c.requests.size(); ++i) {
      const Req& r = c.requests[i];
      const TweenMotion& m = motions()[i];
      SCOPED_TRACE(r.target);
      EXPECT_EQ(m.target->name, r.target);
      EXPECT_EQ(m.op, r.op);
      EXPECT_EQ(m.args.x, r.value);
      EXPECT_EQ(m.args.y, r.op == TweenOp::moveTo ? std::nullopt : std::optional<float>(r.value));
      EXPECT_FALSE(m.args.z.has_value());
      EXPECT_EQ(m.args.time, r.time);
      EXPECT_EQ(m.args.delay, r.delay);
      EXPECT_EQ(m.args.ease, r.ease);
      EXPECT_EQ(m.args.local, r.op == TweenOp::moveTo);
    }
    EXPECT_EQ(shopState(), c.after);
  }
}

TEST_F(CarouselTest, ArrowsDoNothingAtTheEndsOrWhileSliding) {
  struct Case {
    float x;
    bool right;
  } cases[] = {{-2, true}, {0, false}, {-0.5f, true}, {-0.5f, false}, {-1.0001f, true}, {0.25f, false}};
  buildCarousel();
  // Neither all on nor all off, so a press that hid or showed the whole group would be noticed.
  const ShopState mixed{true, false, true, false};
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + (c.right ? " right" : " left"));
    setStripX(c.x);
    setShopState(mixed);
    c.right ? arrows().Rightarrow() : arrows().Leftarrow();
    EXPECT_TRUE(motions().empty());
    EXPECT_EQ(shopState(), mixed);
  }
}

TEST_F(CarouselTest, APressWhileTheStripSlidesDoesNothing) {
  buildCarousel();
  arrows().Rightarrow();
  // The strip has been moving since 0.1 s and is linear over 0.5 s, so at 0.3 s it is about 0.4 of
  // the way, near x = -0.4, where no block matches.
  runUntil(now() + 0.3);
  size_t before = motions().size();
  arrows().Rightarrow();
  arrows().Leftarrow();
  EXPECT_EQ(motions().size(), before);
  // 0.3 + 1.35 is the full 1.65 s of the first slide. Resting at -1 shows that neither extra press
  // was kept for later.
  runUntil(now() + 1.35);
  EXPECT_EQ(stripX(), -1);
}

TEST_F(CarouselTest, TwoPressesBeforeTheSlideStartsRunTheSameBlockTwice) {
  buildCarousel();
  arrows().Rightarrow();
  // Still inside the move's 0.1 s delay, so x is exactly 0 and the second press matches the same
  // block as the first.
  runUntil(now() + 0.05);
  arrows().Rightarrow();
  EXPECT_EQ(motions().size(), 10u);
  // The second set began at 0.05 s and ends at 1.70 s, and this runs to 1.75 s. Both moves aim at
  // the absolute x of -1, so two presses do not add up to -2.
  runUntil(now() + 1.7);
  EXPECT_EQ(stripX(), -1);
  EXPECT_EQ(named("Bikes/bike2").transform().localScale(), Vec3(1.73f, 1.73f, 1));
}

TEST_F(CarouselTest, ARoundTripRestsExactlyOnEachItem) {
  buildCarousel();
  // Each step starts where the one before it came to rest, so their order matters. The strip's end
  // value has to be exact or the next press would find no block.
  struct Step {
    bool right;
    float x;
    int centred;
    float circle;
  } steps[] = {{true, -1, 2, 1.83f}, {true, -2, 3, 1.9f}, {false, -1, 2, 1.83f}, {false, 0, 1, 1.73f}};
  for (auto& s : steps) {
    slide(s.right);
    ASSERT_EQ(stripX(), s.x);  // exactly: the next press compares with ==
    for (int item = 1; item <= 3; ++item) {
      SCOPED_TRACE(item);
      // Items that are not centred must be back at exactly 0, the one just left included. A
      // centred item is always 1.73, but its circle rests at 1.73, 1.83 or 1.9 for items 1, 2 and
      // 3.
      float itemScale = item == s.centred ? 1.73f : 0, circleScale = item == s.centred ? s.circle : 0;
      EXPECT_EQ(named("Bikes/bike" + std::to_string(item)).transform().localScale(), Vec3(itemScale, itemScale, 1));
      EXPECT_EQ(named("Bikes/circle" + std::to_string(item)).transform().localScale(), Vec3(circleScale, circleScale, 1));
    }
  }
}

// With the instance still null, the arrow has to request its five tweens and leave the price
// objects untouched instead of failing on the missing shop.
TEST_F(CarouselTest, WithoutARegisteredShopTheRequestsStillHappen) {
  build(kCarousel);
  named("Shop").setActive(false);  // never has its first frame
  frames(1);
  setShopState({true, true, true, true});
  ASSERT_TRUE(engine->callMethod("Bikeselbtnprevnext", "Rightarrow"));  // as its button would
  EXPECT_EQ(motions().size(), 5u);
  EXPECT_EQ(shopState(), (ShopState{true, true, true, true}));
}

TEST_F(CarouselTest, BuyingSpendsTheFreshTotalAndMarksTheCharacterOwned) {
  struct Case {
    const char* name;
    bool third;
    int32_t coinsAtOpen, coinsAtPress;
    int32_t alreadyOwned;  // value of the ownership key before the press, 0 for absent
    bool bought;
    int32_t coinsAfter;
  } cases[] = {
      {"item 2, enough", false, 2000, 2000, 0, true, 500},         {"item 2, exactly enough", false, 0, 1500, 0, true, 0},
      {"item 2, too few", false, 2000, 1499, 0, false, 1499},      {"item 2, already owned", false, 9000, 9000, 1, false, 9000},
      {"item 3, enough", true, 6000, 6000, 0, true, 1000},         {"item 3, too few", true, 6000, 4999, 0, false, 4999},
      {"item 3, already owned", true, 6000, 6000, 2, false, 6000},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeEngineAt(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures");
    Bikeselanim::instance = nullptr;
    Store::setInt("TotalCoins", c.coinsAtOpen);
    const char* key = c.third ? "BikeBuy2" : "BikeBuy1";
    if (c.alreadyOwned) Store::setInt(key, c.alreadyOwned);
    buildCarousel();
    Store::setInt("TotalCoins", c.coinsAtPress);
    setStripX(c.third ? -2 : -1);
    setShopState(c.third ? ShopState{false, false, true, true} : ShopState{true, true, false, false});
    c.third ? shop().BuyBike3() : shop().BuyBike2();
    frames(1);
    EXPECT_EQ(Store::getInt("TotalCoins"), c.coinsAfter);
    EXPECT_EQ(Store::getInt(key), c.bought ? (c.third ? 2 : 1) : c.alreadyOwned);
    if (c.bought) {
      EXPECT_EQ(label(), "Total:" + std::to_string(c.coinsAfter));
      EXPECT_EQ(shopState(), (ShopState{false, false, false, false}));
    } else {
      EXPECT_EQ(label(), "Total:" + std::to_string(c.coinsAtOpen));
      EXPECT_EQ(shopState(), c.third ? (ShopState{false, false, true, true}) : (ShopState{true, true, false, false}));
    }
  }
}

TEST_F(CarouselTest, BoughtItemShowsNoPriceWhenSlidBackTo) {
  Store::setInt("TotalCoins", 2000);
  buildCarousel();
  slide(true);
  EXPECT_EQ(shopState(), (ShopState{true, true, false, false}));
  shop().BuyBike2();
  // Goes on to item 3, which is not owned and so shows buy2 and bike3cost. The slide back must
  // hide those two and also keep item 2's pair hidden, now that BikeBuy1 is 1.
  slide(true);
  slide(false);
  EXPECT_EQ(shopState(), (ShopState{false, false, false, false}));
}

namespace {

// Select handlers and choice objects go on through the loading screen of the game's content.
class CharacterChoiceTest : public SceneFixture {
 protected:
  // Uses the game's content rather than the test fixtures, since the handlers under test load the
  // real Loading scene.
  void SetUp() override {
    makeEngineAt(ZDRIVE_CONTENT_DIR);
    GameplayManager::CurrentCharecterSelected = 1;
    game::Loading::levelName = "Loading";
  }
  void TearDown() override {
    // The selection is static, so it is put back to 1 to keep a choice made here out of later
    // tests.
    GameplayManager::CurrentCharecterSelected = 1;
    SceneFixture::TearDown();
  }
};

}  // namespace

TEST_F(CharacterChoiceTest, SelectButtonsChooseOnlyOwnedCharacters) {
  struct Case {
    int button;
    const char* key;
    int32_t stored;  // 0: absent
    int chosen;      // 0: nothing happens
  } cases[] = {
      {1, nullptr, 0, 1}, {2, nullptr, 0, 0},    {2, "BikeBuy1", 1, 2}, {2, "BikeBuy1", 2, 0},
      {3, nullptr, 0, 0}, {3, "BikeBuy2", 2, 3}, {3, "BikeBuy2", 1, 0}, {3, "BikeBuy1", 1, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE("Bike" + std::to_string(c.button) +
                 (c.key ? std::string(" with ") + c.key + " = " + std::to_string(c.stored) : ""));
    makeEngineAt(ZDRIVE_CONTENT_DIR);
    GameplayManager::CurrentCharecterSelected = 7;  // so that a write of any value shows
    game::Loading::levelName = "Loading";
    if (c.key) Store::setInt(c.key, c.stored);
    auto& arrows = object("Arrows").addComponent<Bikeselbtnprevnext>();
    frames(1);
    if (c.button == 1) arrows.Bike1();
    if (c.button == 2) arrows.Bike2();
    if (c.button == 3) arrows.Bike3();
    frames(1);
    if (c.chosen) {
      EXPECT_EQ(GameplayManager::CurrentCharecterSelected, c.chosen);
      EXPECT_EQ(game::Loading::levelName, "LevelSelection");
      EXPECT_EQ(engine->scenes.activeName(), "Loading");
    } else {
      EXPECT_EQ(GameplayManager::CurrentCharecterSelected, 7);
      EXPECT_EQ(game::Loading::levelName, "Loading");
      EXPECT_EQ(engine->scenes.activeName(), "");
    }
  }
}

TEST_F(CharacterChoiceTest, ChoiceObjectsChooseByTheirNameWithoutAnOwnershipTest) {
  struct Case {
    const char* name;
    int chosen;
    std::vector<std::string> log;
  } cases[] = {
      {"Truck1", 1, {}}, {"Truck2", 2, {"charecter2"}}, {"Truck3", 3, {"charecter3"}}, {"Truck4", 0, {}}, {"truck1", 0, {}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeEngineAt(ZDRIVE_CONTENT_DIR);
    log.clear();
    GameplayManager::CurrentCharecterSelected = 7;
    game::Loading::levelName = "Loading";
    auto& choice = object(c.name).addComponent<game::OnBtnClick>();
    frames(1);
    choice.onPointerClick({});
    frames(1);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(GameplayManager::CurrentCharecterSelected, c.chosen ? c.chosen : 7);
    EXPECT_EQ(game::Loading::levelName, c.chosen ? "ControlSelection" : "Loading");
    EXPECT_EQ(engine->scenes.activeName(), c.chosen ? "Loading" : "");
  }
}

TEST_F(SceneFixture, LocksOpenAtEachUnlockCount) {
  struct Case {
    std::optional<int32_t> unlocked;
    std::array<bool, 4> locksShown;  // Lock2..Lock5
  } cases[] = {
      {std::nullopt, {true, true, true, true}}, {0, {true, true, true, true}},     {1, {true, true, true, true}},
      {2, {false, true, true, true}},           {3, {false, false, true, true}},   {4, {false, false, false, true}},
      {5, {false, false, false, false}},        {9, {false, false, false, false}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.unlocked ? std::to_string(*c.unlocked) : "absent");
    makeEngineAt(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures");
    if (c.unlocked) Store::setInt("TotalCharectersUnlocked", *c.unlocked);
    int writes = 0;
    engine->store().setObserver([&](const std::string& key, const StoredValue&) { writes += key == "TotalCharectersUnlocked"; });
    build(R"({ "objects": [ { "name": "Lock2" }, { "name": "Lock3" }, { "name": "Lock4" }, { "name": "Lock5" },
      { "name": "Locks", "components": [ { "type": "charlocks", "fields": {
        "Lock2": "Lock2", "Lock3": "Lock3", "Lock4": "Lock4", "Lock5": "Lock5" } } ] } ] })");
    frames(1);
    std::array<bool, 4> shown{named("Lock2").activeSelf(), named("Lock3").activeSelf(), named("Lock4").activeSelf(),
                              named("Lock5").activeSelf()};
    EXPECT_EQ(shown, c.locksShown);
    EXPECT_EQ(writes, c.unlocked ? 0 : 1);
    EXPECT_EQ(Store::getInt("TotalCharectersUnlocked"), c.unlocked.value_or(1));
  }
}
