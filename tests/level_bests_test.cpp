// Bests and medals: a theme's thresholds, the finish's time and figures, and the real game
// keeping a finished level's best across runs without a key written for it.
#include <gtest/gtest.h>

#include <filesystem>

#include "RunGame.h"
#include "game/levelgen/LevelTheme.h"
#include "game/state/LevelFinish.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/Store.h"

using game::LevelFinish;
using game::LevelTheme;

namespace {

std::string script(const std::string& name) { return (std::filesystem::path(ZDRIVE_TEST_DIR) / "scripts" / name).string(); }

LevelTheme themeWithMedals() {
  return LevelTheme::parse({{"level", "Level1"},
                            {"title", "T"},
                            {"hint", "H"},
                            {"medals",
                             {{"bronze", {{"coins", 0}, {"seconds", 60}}},
                              {"silver", {{"coins", 80}, {"seconds", 40}}},
                              {"gold", {{"coins", 140}, {"seconds", 33}}}}}},
                           "t.json");
}

}  // namespace

TEST(LevelBests, AFinishEarnsTheHighestMedalWhoseCoinsAndTimeItReaches) {
  const LevelTheme theme = themeWithMedals();
  struct Case {
    int32_t coins;
    double seconds;
    int32_t medal;
  } cases[] = {
      {0, 59.9, 1}, {0, 60.0, 1}, {0, 60.1, 0},  // bronze asks time alone; its limit counts
      {80, 40, 2},  {79, 35, 1},                 // silver needs both
      {140, 33, 3}, {500, 20, 3}, {139, 20, 2},  // gold: the coins miss, silver stays
      {200, 50, 1},                              // many coins, slow
  };
  for (const auto& c : cases)
    EXPECT_EQ(theme.medalFor(c.coins, c.seconds), c.medal) << c.coins << " coins, " << c.seconds << " s";
  const LevelTheme none = LevelTheme::parse({{"level", "Level1"}, {"title", "T"}, {"hint", "H"}}, "t.json");
  EXPECT_EQ(none.medalFor(1000, 1), 0) << "a level without thresholds gives none";
}

TEST(LevelBests, TimesReadAsMinutesSecondsAndTenths) {
  struct Case {
    int32_t millis;
    const char* text;
  } cases[] = {{1, "0:00.0"}, {30850, "0:30.9"}, {59960, "1:00.0"}, {61234, "1:01.2"}, {600000, "10:00.0"}};
  for (const auto& c : cases) EXPECT_EQ(LevelFinish::timeText(c.millis), c.text);
}

// The clock starts with the level's counter and stops at the first touch of the finish; only a
// begun and reached level is recorded, once.
TEST(LevelBests, OnlyABegunAndReachedLevelIsRecordedOnce) {
  auto store = zd::ProgressStore::inMemory();
  zd::Store::use(store.get());
  LevelFinish::forget();
  LevelFinish::settle(50, 100);
  EXPECT_FALSE(LevelFinish::latest()) << "nothing begun";
  LevelFinish::begin("Level2", 10);
  LevelFinish::settle(50, 100);
  EXPECT_FALSE(LevelFinish::latest()) << "the finish not reached";
  LevelFinish::reached(52.25);
  LevelFinish::reached(53);  // a second contact of the same car
  LevelFinish::settle(50, 72.6f);
  ASSERT_TRUE(LevelFinish::latest());
  EXPECT_EQ(LevelFinish::latest()->finish, (zd::LevelBest{"Level2", 50, 42250, 73, 0}));
  EXPECT_TRUE(LevelFinish::latest()->newBest);
  EXPECT_FALSE(LevelFinish::latest()->before);
  LevelFinish::settle(90, 100);
  EXPECT_EQ(store->best("Level2")->coins, 50) << "one finish per start";

  LevelFinish::begin("Level2", 100);
  EXPECT_FALSE(LevelFinish::latest()) << "a new start forgets the last result";
  LevelFinish::reached(160);
  LevelFinish::settle(40, 100);
  EXPECT_FALSE(LevelFinish::latest()->newBest) << "slower, fewer coins; only the health is better";
  EXPECT_EQ(store->best("Level2"), (zd::LevelBest{"Level2", 50, 42250, 100, 0})) << "which the best still takes";
  LevelFinish::begin("Level2", 200);
  LevelFinish::reached(241);
  LevelFinish::settle(10, 5);
  EXPECT_TRUE(LevelFinish::latest()->newBest) << "faster";
  EXPECT_EQ(LevelFinish::latest()->before->millis, 42250);
  LevelFinish::forget();
  zd::Store::use(nullptr);
}

// The game itself: the autopilot's Level1 finish is kept with its gold medal; a slower finish
// on the same store leaves it; neither writes a key of its own.
TEST(LevelBests, TheGameKeepsAFinishedLevelsBestAcrossRuns) {
  auto data = freshDir("bests");
  GameRun fast = runGame({"--headless", "--scene", "Level1", "--seconds", "40", "--script", script("autopilot_level.txt"),
                          "--data-dir", data.string()});
  ASSERT_EQ(fast.exitCode, 0) << fast.err;
  ASSERT_EQ(fast.scenes(), (std::vector<std::string>{"Level1", "Win"}));
  int strikes = 0;
  for (auto& e : fast.events("log")) strikes += e["text"] == "Player Enter";
  double finishedAt = fast.events("scene_loaded").back()["t"].get<double>() - 1;  // Win loads a second after the touch
  std::optional<zd::LevelBest> best = zd::ProgressStore::open(data, [](const std::string&) {})->best("Level1");
  ASSERT_TRUE(best);
  EXPECT_EQ(best->coins, 10 * strikes);
  EXPECT_NEAR(best->millis / 1000.0, finishedAt, 0.05);
  EXPECT_EQ(best->health, 100);
  EXPECT_EQ(best->medal, 3) << "gold is within the autopilot's reach";
  for (auto& e : fast.events("store_set")) EXPECT_TRUE(e["key"] == "TotalCoins" || e["key"] == "Coins") << e.dump();

  // The same drive started four seconds late: slower, so the best stays as it was.
  std::string late = (data / "late.txt").string();
  {
    std::ofstream out(late);
    out << "at 4.5 touchui 0 down Joystick\nat 4.6 touchui 0 move Joystick 0 80\nat 6.6 touchui 0 up Joystick 0 80\n"
           "at 7.0 tap Selectcar1\nat 7.5 autodrive\n";
  }
  GameRun slow = runGame({"--headless", "--scene", "Level1", "--seconds", "45", "--script", late, "--data-dir", data.string()});
  ASSERT_EQ(slow.exitCode, 0) << slow.err;
  ASSERT_EQ(slow.scenes(), (std::vector<std::string>{"Level1", "Win"}));
  EXPECT_EQ(zd::ProgressStore::open(data, [](const std::string&) {})->best("Level1"), best);
  std::filesystem::remove_all(data);
}
