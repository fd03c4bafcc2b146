/*
 * Runs the boot object and the loading screen in an engine built on the game's content, and checks
 * which scenes load and on which frame. The fixture subscribes to scene loads and keeps each name
 * with the clock's frame number. A test starts a scene, clears that list, steps frames and
 * compares what was added since.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "game/flow/GameConfigs.h"
#include "game/flow/Loading.h"
#include "platform/store/Store.h"

using namespace zd;

// The boot object and the loading screen on the game's own content.
class FlowTest : public EngineFixture {
 protected:
  void SetUp() override {
    makeEngine(ZDRIVE_CONTENT_DIR);
    engine->scenes.onLoaded([this](const std::string& name) { loads.emplace_back(name, engine->clock.frame()); });
  }
  std::vector<std::pair<std::string, uint64_t>> loads;
};

TEST_F(FlowTest, BootKeepsItselfAliveAndLoadsTheMenu) {
  engine->start("Boot");
  loads.clear();
  frames(1);
  ASSERT_TRUE(game::GameConfigs::mee.valid());
  GameObject& boot = game::GameConfigs::mee->gameObject();
  EXPECT_TRUE(boot.keepAlive());
  EXPECT_EQ(Store::getInt("isFirstTime"), 1);
  frames(150);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0], std::make_pair(std::string("Menu"), uint64_t(150)));
  EXPECT_TRUE(game::GameConfigs::mee.valid());  // survived the scene change
  EXPECT_EQ(engine->scenes.activeName(), "Menu");
}

TEST_F(FlowTest, LoadingScreenLoadsItsTargetOnceTwoSecondsAfterReadiness) {
  game::Loading::levelName = "Menu";
  engine->start("Loading");
  loads.clear();
  frames(1);  // the loading screen's first frame: ready at once
  uint64_t first = engine->clock.frame();
  frames(400);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].first, "Menu");
  // Two seconds at 60 frames a second make 120 frames. The 400 frames run go far past that, so a
  // repeated load would show in the count.
  EXPECT_EQ(loads[0].second, first + 120);
  EXPECT_EQ(game::Loading::levelName, "Menu");  // keeps its last value
}

TEST_F(FlowTest, LoadingScreenEnteredPausedWaitsForTheTimeScale) {
  game::Loading::levelName = "Menu";
  Time::setTimeScale(0);
  engine->start("Loading");
  loads.clear();
  frames(600);
  EXPECT_TRUE(loads.empty());
  Time::setTimeScale(1);
  // The 600 paused frames add nothing to the wait: 119 frames at normal speed are still too few,
  // and 121 are enough.
  frames(119);
  EXPECT_TRUE(loads.empty());
  frames(2);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].first, "Menu");
}

TEST_F(FlowTest, TapsOnTheLoadingScreenChangeNothing) {
  game::Loading::levelName = "Menu";
  engine->start("Loading");
  loads.clear();
  frames(10);
  engine->pointers.pointerDown(-1, {640, 360});
  engine->pointers.pointerUp(-1, {640, 360});
  // 10 + 109 = 119 frames, one short of the wait, so a tap that cut it short would show here.
  frames(109);
  EXPECT_TRUE(loads.empty());
  frames(3);
  EXPECT_EQ(loads.size(), 1u);
}

TEST_F(FlowTest, UnknownSceneRequestLoadsNothing) {
  engine->start("Menu");
  Scenes::load("../Boot");
  frames(2);
  EXPECT_EQ(engine->scenes.activeName(), "Menu");
}
