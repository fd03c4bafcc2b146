// The win and fail screens: the coin settlement, the two labels, and the shipped "Win" and
// "Fail" scenes (layout, entrance start values, where their buttons lead).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameFlowFixture.h"
#include "SceneFixture.h"
#include "game/flow/menubtns.h"
#include "game/level/CoinCollection.h"
#include "game/screens/completedanim.h"
#include "game/screens/failanim.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace zd;
using game::CoinCollection;
using nlohmann::json;

namespace {

// Names a result screen component together with the element that differs between the two. `third`
// serves both as the child object's name and as the component's field name in buildScreen, so it
// must match the field's exact spelling and case.
struct ScreenKind {
  const char* cls;
  const char* third;  // `Next` or `retry`
};
const ScreenKind kScreens[] = {{"completedanim", "Next"}, {"failanim", "retry"}};

// A result screen built from scene JSON, with a level counter left behind by a level scene
// that is gone by the time the screen opens.
class SettlementTest : public SceneFixture {
 protected:
  void SetUp() override {
    // `Instance` is static and outlives a test's engine, so a counter left by an earlier test
    // would otherwise be settled by a screen that expects none.
    SceneFixture::SetUp();
    CoinCollection::Instance.reset();
  }
  void TearDown() override {
    CoinCollection::Instance.reset();
    SceneFixture::TearDown();
  }

  // A level's counter after `strikes` strikes, each worth 10 at once as a strike pays it.
  void playLevel(int strikes) {
    GameObject& level = object("LevelCounter");
    level.addComponent<Text>();
    auto& counter = level.addComponent<CoinCollection>();
    counter.CountText = *level.getComponent<Text>();
    frames(1);
    for (int i = 0; i < strikes; ++i) {
      // A strike pays the running total at once, so the stored total already holds the level's
      // coins when the screen opens. The settlement then adds the count again: 500 with three
      // strikes is 530 here and 560 after the screen.
      counter.Count += 10;
      Store::setInt("TotalCoins", Store::getInt("TotalCoins") + 10);
    }
    // Removes the level at once rather than at a frame's end. The screen can then reach the count
    // through `CoinCollection::Instance` alone, which stays usable after its object is gone.
    engine->world.destroyNow(level);
  }

  // Writes a scene with one root, `Screen`, whose children are the elements and the two labels,
  // and fills the component's fields with paths to them. A name in `unassigned` still gets its
  // object but no field entry, so the component's reference stays empty while the object exists.
  void buildScreen(const ScreenKind& s, const std::vector<std::string>& unassigned = {}) {
    json fields = json::object();
    json children = json::array();
    for (std::string e : {std::string("Title"), std::string("home"), std::string(s.third), std::string("more")}) {
      children.push_back({{"name", e}});
      if (std::find(unassigned.begin(), unassigned.end(), e) == unassigned.end()) fields[e] = "Screen/" + e;
    }
    // The placeholder differs from the texts the tests expect, so a label left untouched fails the
    // comparison.
    children.push_back({{"name", "LevelLabel"}, {"text", {{"text", "?"}}}});
    children.push_back({{"name", "TotalLabel"}, {"text", {{"text", "?"}}}});
    fields["Coins"] = "Screen/LevelLabel";
    fields["Totalcoins"] = "Screen/TotalLabel";
    json screen{{"name", "Screen"}, {"children", children}, {"components", {{{"type", s.cls}, {"fields", fields}}}}};
    build(json{{"objects", {screen}}}.dump());
  }
  std::string levelLabel() { return named("Screen/LevelLabel").getComponent<Text>()->text; }
  std::string totalLabel() { return named("Screen/TotalLabel").getComponent<Text>()->text; }
};

TEST_F(SettlementTest, SettlesTheLevelsCoinsOnceAndShowsBothFigures) {
  struct Case {
    const char* label;
    std::optional<int> strikes;  // none: no level counter registered since the start
    int32_t totalBefore;         // before the level
    std::optional<int32_t> coins;
    int32_t totalAfter;
    const char* levelText;
    const char* totalText;
  } cases[] = {
      {"three strikes", 3, 500, 30, 560, "Level Coins:30", "Total Coins:560"},
      {"no strikes", 0, 2000, 0, 2000, "Level Coins:0", "Total Coins:2000"},
      {"twelve strikes", 12, 0, 120, 240, "Level Coins:120", "Total Coins:240"},
      {"no counter", std::nullopt, 750, std::nullopt, 750, "Level Coins:0", "Total Coins:750"},
  };
  for (const ScreenKind& s : kScreens) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(s.cls) + ", " + c.label);
      // A new engine for each case also gives an empty store. Without it the `Coins` key written
      // by the twelve-strike case would still be there for the no-counter case.
      makeEngineAt(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures");
      CoinCollection::Instance.reset();
      Store::setInt("TotalCoins", c.totalBefore);
      // Tests whether a value is present, not whether it is nonzero: zero strikes still registers
      // a counter, so `Coins` is stored as 0.
      if (c.strikes) playLevel(*c.strikes);
      buildScreen(s);
      // More than one frame, so a settlement repeated per frame would show: three strikes on 500
      // would pass 560 and reach 620 by the third frame.
      frames(3);
      EXPECT_EQ(Store::hasKey("Coins"), c.coins.has_value());
      if (c.coins) {
        EXPECT_EQ(Store::getInt("Coins"), *c.coins);
      }
      EXPECT_EQ(Store::getInt("TotalCoins"), c.totalAfter);
      EXPECT_EQ(levelLabel(), c.levelText);
      EXPECT_EQ(totalLabel(), c.totalText);
    }
  }
}

TEST_F(SettlementTest, TheLevelFigureIsFixedAndTheTotalFollowsTheStoreEachFrame) {
  for (const ScreenKind& s : kScreens) {
    SCOPED_TRACE(s.cls);
    makeEngineAt(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures");
    CoinCollection::Instance.reset();
    Store::setInt("TotalCoins", 100);
    playLevel(2);
    buildScreen(s);
    frames(1);
    EXPECT_EQ(levelLabel(), "Level Coins:20");
    EXPECT_EQ(totalLabel(), "Total Coins:140");
    CoinCollection::Instance->Count = 90;  // a counter changed afterwards does not move the settled figure
    Store::setInt("TotalCoins", 5140);
    frames(1);
    EXPECT_EQ(levelLabel(), "Level Coins:20");
    EXPECT_EQ(totalLabel(), "Total Coins:5140");
    Store::setInt("TotalCoins", 7);
    frames(1);
    EXPECT_EQ(totalLabel(), "Total Coins:7");
    // Hidden and shown again: no second settlement.
    named("Screen").setActive(false);
    frames(1);
    named("Screen").setActive(true);
    frames(1);
    // The counter now holds 90, so settling again on reactivation would have raised the total from
    // 7 to 97.
    EXPECT_EQ(Store::getInt("TotalCoins"), 7);
  }
}

TEST_F(SettlementTest, AMissingElementStopsTheSettlementButNotTheLabels) {
  for (const ScreenKind& s : kScreens) {
    SCOPED_TRACE(s.cls);
    makeEngineAt(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures");
    CoinCollection::Instance.reset();
    Store::setInt("TotalCoins", 300);
    playLevel(4);
    buildScreen(s, {"more"});  // the last request fails: every settlement step comes after it
    frames(2);
    EXPECT_FALSE(Store::hasKey("Coins"));
    // Four strikes have already paid 40 into the total, giving 340; a settlement would have made
    // it 380.
    EXPECT_EQ(Store::getInt("TotalCoins"), 340);
    // Zero although the counter holds 40: the level label shows the settled figure, which was
    // never taken, while the total label still reads the store.
    EXPECT_EQ(levelLabel(), "Level Coins:0");
    EXPECT_EQ(totalLabel(), "Total Coins:340");
  }
}

// ---------------------------------------------------------------------------------------
// The shipped "Win" and "Fail" scenes.

constexpr int kWidth = 1280, kHeight = 720;

struct ShippedScreen {
  const char* scene;
  const char* cls;
  std::vector<const char*> buttons;  // what a player can tap
};
const ShippedScreen kShipped[] = {{"Win", "completedanim", {"Home", "Next", "More", "Share", "Replay"}},
                                  {"Fail", "failanim", {"Home", "Retry", "More", "Share", "Replay"}}};

class ResultScenes : public GameFlowFixture {
 protected:
  void SetUp() override {
    GameFlowFixture::SetUp();
    CoinCollection::Instance.reset();
    engine->setScreenSize(kWidth, kHeight);
  }
  void TearDown() override {
    CoinCollection::Instance.reset();
    GameFlowFixture::TearDown();
  }
  ScreenRect rectOf(GameObject& o) { return o.getComponent<RectTransform>()->screenRect(kWidth, kHeight); }
  ScreenRect extentOf(GameObject& o) {
    ScreenRect r = rectOf(o);
    for (auto* child : o.children()) {
      if (!child->getComponent<RectTransform>()) continue;
      ScreenRect c = extentOf(*child);
      r.min = glm::min(r.min, c.min);
      r.max = glm::max(r.max, c.max);
    }
    return r;
  }
  static bool offScreen(const ScreenRect& r) { return r.max.x < 0 || r.min.x > kWidth || r.max.y < 0 || r.min.y > kHeight; }
  std::string text(const std::string& path) {
    return engine->world.findByPath(path, engine->world.activeSceneId)->getComponent<Text>()->text;
  }
};

TEST_F(ResultScenes, ButtonsAreBigOnScreenAndTextsReadable) {
  for (const ShippedScreen& s : kShipped) {
    SCOPED_TRACE(s.scene);
    engine->scenes.loadNow(s.scene);
    frames(150);  // every entrance is over
    int buttons = 0;
    for (auto& o : engine->world.objects()) {
      if (!o->activeInHierarchy()) continue;
      SCOPED_TRACE(o->path());
      if (o->getComponent<Button>()) {
        ++buttons;
        ScreenRect r = rectOf(*o);
        EXPECT_GE(r.size().x, 64);
        EXPECT_GE(r.size().y, 64);
        EXPECT_GE(r.min.x, 0);
        EXPECT_GE(r.min.y, 0);
        EXPECT_LE(r.max.x, kWidth);
        EXPECT_LE(r.max.y, kHeight);
        EXPECT_EQ(engine->pointers.hitTest(r.centre()), o.get()) << "something lies over the button";
      }
      if (auto* t = o->getComponent<Text>()) {
        EXPECT_GE(t->fontSize, 36);
      }
    }
    EXPECT_EQ(buttons, int(s.buttons.size()));
  }
}

TEST_F(ResultScenes, EntranceElementsStartWhollyOffScreen) {
  for (const ShippedScreen& s : kShipped) {
    SCOPED_TRACE(s.scene);
    engine->scenes.loadNow(s.scene);
    frames(1);  // the requests have put every element at its starting place
    Component* screen = engine->world.find("Canvas")->getComponent(s.cls);
    ASSERT_NE(screen, nullptr);
    std::vector<GameObject*> elements;
    // The cast that succeeds depends on the class looked up by name. If neither did, the list
    // would stay empty, and the size check below stops the test before the loops could pass
    // without checking anything.
    if (auto* w = dynamic_cast<game::completedanim*>(screen))
      elements = {w->Title.get(), w->home.get(), w->Next.get(), w->more.get()};
    if (auto* f = dynamic_cast<game::failanim*>(screen))
      elements = {f->Title.get(), f->home.get(), f->retry.get(), f->more.get()};
    ASSERT_EQ(elements.size(), 4u);
    // Uses the extent with children, so a label sticking out of its parent into view also fails.
    for (GameObject* e : elements) EXPECT_TRUE(offScreen(extentOf(*e))) << e->path();
    frames(150);
    for (GameObject* e : elements) {
      ScreenRect r = extentOf(*e);
      EXPECT_GE(r.min.x, 0) << e->path();
      EXPECT_LE(r.max.x, kWidth) << e->path();
      EXPECT_GE(r.min.y, 0) << e->path();
      EXPECT_LE(r.max.y, kHeight) << e->path();
    }
  }
}

TEST_F(ResultScenes, AWonAndAFailedLevelSettleAlike) {
  for (const ShippedScreen& s : kShipped) {
    SCOPED_TRACE(s.scene);
    startEngine(content->dir());
    CoinCollection::Instance.reset();
    Store::setInt("TotalCoins", 500);
    engine->scenes.loadNow("Level1");
    // Created in the level's scene, so loading the result screen removes it together with that
    // scene.
    GameObject& counterObject = engine->world.create("Counter", nullptr, engine->world.activeSceneId);
    auto& counter = counterObject.addComponent<CoinCollection>();
    counter.CountText = counterObject.addComponent<Text>();
    frames(1);
    for (int i = 0; i < 3; ++i) {  // three strikes
      counter.Count += 10;
      Store::setInt("TotalCoins", Store::getInt("TotalCoins") + 10);
    }
    EXPECT_EQ(Store::getInt("TotalCoins"), 530);
    engine->scenes.loadNow(s.scene);  // the level scene and its counter object are gone
    frames(1);
    EXPECT_EQ(Store::getInt("Coins"), 30);
    EXPECT_EQ(Store::getInt("TotalCoins"), 560);
    EXPECT_EQ(text("Canvas/CoinPanel/LevelCoins"), "Level Coins:30");
    EXPECT_EQ(text("Canvas/CoinPanel/TotalCoins"), "Total Coins:560");
  }
}

TEST_F(ResultScenes, ButtonsLeadOnThroughTheLoadingScreen) {
  struct Case {
    const char* scene;
    const char* button;
    std::optional<std::string> target;  // Loading's target; "" for a drawn level
    bool opensDeveloperPage;
  } cases[] = {
      {"Win", "Next", "", false},         {"Win", "Home", "Menu", false},  {"Win", "More", std::nullopt, true},
      {"Fail", "Retry", "Level2", false}, {"Fail", "Home", "Menu", false}, {"Fail", "More", std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.button);
    startEngine(content->dir());
    engine->setScreenSize(kWidth, kHeight);
    boot();
    engine->scenes.loadNow(c.scene);
    frames(150);
    tap(c.button);
    frames(1);
    if (c.target) {
      EXPECT_EQ(engine->scenes.activeName(), "Loading");
      if (c.target->empty()) {
        EXPECT_TRUE(game::Loading::levelName == "Level2" || game::Loading::levelName == "Level3" ||
                    game::Loading::levelName == "Level4" || game::Loading::levelName == "Level5")
            << game::Loading::levelName;
      } else {
        EXPECT_EQ(game::Loading::levelName, *c.target);
      }
    } else {
      EXPECT_EQ(engine->scenes.activeName(), c.scene);
    }
    EXPECT_EQ(trace("open_address").size(), c.opensDeveloperPage ? 1u : 0u);
  }
}

}  // namespace
