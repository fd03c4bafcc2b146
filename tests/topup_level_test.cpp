// The top-up popup in a real level: the prefab's wiring into "Level1", its touch targets, and
// a headless run of the game binary that watches one video to the end and skips another.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "RunGame.h"
#include "TopUpLevelContent.h"
#include "game/level/CarsActivate.h"
#include "platform/ads/Ads.h"
#include "platform/ads/HouseRewardedVideoService.h"
#include "platform/ads/TracedRewardedVideoService.h"
#include "platform/store/Store.h"
#include "platform/time/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace zd;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

class TopUpLevel : public EngineFixture {
 protected:
  static inline std::unique_ptr<TopUpLevelContent> content;
  static void SetUpTestSuite() { content = std::make_unique<TopUpLevelContent>(); }
  static void TearDownTestSuite() { content.reset(); }

  void SetUp() override {
    makeEngine(content->dir());
    engine->setScreenSize(kWidth, kHeight);
    Store::setInt("TotalCoins", 2000);
    engine->start("Level1");
    frames(1);
  }

  GameObject& at(const std::string& path) {
    GameObject* o = engine->world.findByPath(path, engine->world.activeSceneId);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  ScreenRect rectOf(GameObject& o) { return engine->pointers.rectOf(o); }
  void tap(const std::string& name) {
    GameObject* o = engine->pointers.findUiObject(name);
    ASSERT_NE(o, nullptr) << "no active UI object " << name;
    Vec2 p = rectOf(*o).centre();
    engine->pointers.pointerDown(0, p);
    engine->pointers.pointerUp(0, p);
  }
  void expectTappable(GameObject& o) {
    SCOPED_TRACE(o.path());
    ScreenRect r = rectOf(o);
    EXPECT_GE(r.size().x, 64);
    EXPECT_GE(r.size().y, 64);
    EXPECT_GE(r.min.x, 0);
    EXPECT_GE(r.min.y, 0);
    EXPECT_LE(r.max.x, kWidth);
    EXPECT_LE(r.max.y, kHeight);
    EXPECT_EQ(engine->pointers.hitTest(r.centre()), &o) << "something else takes the tap";
  }
};

TEST_F(TopUpLevel, ThePrefabIsWiredIntoTheLevel) {
  auto* garage = at("Garage").getComponent<game::CarsActivate>();
  ASSERT_NE(garage, nullptr);
  EXPECT_EQ(garage->PlusPopup.raw(), &at("TopUpPopup"));
  EXPECT_FALSE(at("TopUpPopup").activeSelf()) << "the popup starts hidden";
  // The level's first frame initialised the shipped video service with the shipped game id.
  auto* house = dynamic_cast<HouseRewardedVideoService*>(&static_cast<TracedRewardedVideoService&>(Ads::rewardedVideo()).inner());
  ASSERT_NE(house, nullptr);
  EXPECT_TRUE(house->isInitialised());
  EXPECT_EQ(house->gameId(), Ads::rewardedVideoGameId());
  EXPECT_FALSE(house->gameId().empty());
}

TEST_F(TopUpLevel, ThePlusButtonSitsBesideTheCoinLabelAndThePopupTakesEveryTap) {
  GameObject& plus = at("PlusButton");
  expectTappable(plus);
  ScreenRect label = rectOf(at("Canvas/Totalcoins")), button = rectOf(plus);
  EXPECT_LT(button.min.y, label.max.y);
  EXPECT_GT(button.max.y, label.min.y) << "on the label's row";
  EXPECT_GE(button.min.x, label.min.x + 200) << "clear of \"Total:\" and its figure";
  EXPECT_LE(button.min.x, label.max.x + 40) << "beside it";

  tap("PlusButton");
  frames(66);  // its entrance
  ASSERT_TRUE(at("TopUpPopup").activeInHierarchy());
  for (const char* name : {"TopUpPopup/Card/WatchVideo", "TopUpPopup/Card/Ok", "TopUpPopup/Card/Close"}) expectTappable(at(name));
  // While it is open nothing of the level beneath can be touched, the plus button included.
  for (GameObject* beneath : {&plus, &at("Canvas/charecterui/Joystick"), &at("Canvas/charecterui/WalkFront")})
    EXPECT_EQ(engine->pointers.hitTest(rectOf(*beneath).centre()), &at("TopUpPopup")) << beneath->path();
}

// The plus button pauses the level before the popup shows, and the popup still springs in: from
// nothing to its full size in its entrance's second, while the paused level stands still.
TEST_F(TopUpLevel, ThePopupAnimatesInOverThePausedLevel) {
  GameObject& card = at("TopUpPopup/Card");
  const double gameTime = engine->clock.time();
  tap("PlusButton");
  EXPECT_EQ(Time::timeScale(), 0);
  frames(1);
  EXPECT_LT(card.transform().localScale().x, 0.05f) << "grows from nothing";
  frames(30);
  EXPECT_GT(card.transform().localScale().x, 0.5f) << "on its way while the game is paused";
  frames(35);
  for (const char* name : {"TopUpPopup/Card", "TopUpPopup/Card/Close", "TopUpPopup/Card/Ok"})
    EXPECT_EQ(at(name).transform().localScale(), Vec3(1, 1, 1)) << name;
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_NEAR(engine->clock.time(), gameTime, 1.0 / 60) << "the level's clock stood still";
}

TEST_F(TopUpLevel, AVideoWatchedToTheEndShowsOnTheGaragesLabelTheNextFrame) {
  tap("PlusButton");
  frames(66);  // its entrance
  EXPECT_EQ(Time::timeScale(), 0);
  tap("WatchVideo");
  EXPECT_EQ(Time::timeScale(), 1);
  frames(int(HouseRewardedVideoService::kDefaultVideoSeconds * 60) - 1);
  EXPECT_EQ(Store::getInt("TotalCoins"), 2000);
  EXPECT_EQ(at("Canvas/Totalcoins").getComponent<Text>()->text, "Total:2000");
  frames(1);
  EXPECT_EQ(Store::getInt("TotalCoins"), 7000);
  frames(1);
  EXPECT_EQ(at("Canvas/Totalcoins").getComponent<Text>()->text, "Total:7000");
}

// The video's SKIP lies over no button of the level, on foot or driving: a tap meant for
// the Brake as the card comes up skips nothing, and one on SKIP as the card goes brakes nothing.
TEST_F(TopUpLevel, TheVideosSkipLiesOverNoButtonOfTheLevel) {
  at("Garage").getComponent<game::CarsActivate>()->playerbike1btn();
  frames(1);
  tap("PlusButton");
  tap("WatchVideo");
  frames(1);
  GameObject* skip = engine->pointers.findUiObject("VideoSkip");
  ASSERT_NE(skip, nullptr);
  expectTappable(*skip);
  ScreenRect s = rectOf(*skip);
  int buttons = 0;
  for (auto& o : engine->world.objects()) {
    if (o->sceneId() != engine->world.activeSceneId || !o->getComponent<Button>()) continue;
    ++buttons;
    ScreenRect b = rectOf(*o);
    bool overlaps = b.min.x < s.max.x && s.min.x < b.max.x && b.min.y < s.max.y && s.min.y < b.max.y;
    EXPECT_FALSE(overlaps) << o->path();
    if (o->activeInHierarchy()) {
      GameObject* hit = engine->pointers.hitTest(b.centre());
      EXPECT_NE(hit, skip) << "a tap on " << o->path() << " skips the video";
    }
  }
  EXPECT_GE(buttons, 20) << "the level's walking, driving, garage and overlay buttons";
  EXPECT_NE(at("Canvas/controls/Brake").getComponent<Button>(), nullptr);
  EXPECT_TRUE(at("Canvas/controls/Brake").activeInHierarchy());
}

// ---------------------------------------------------------------------------------------
// The game binary, headless, on "Level1".

TEST(TopUpPlaythrough, OneVideoWatchedToTheEndPaysFiveThousandTheOthersNothing) {
  TopUpLevelContent content;
  auto data = freshDir("topup-data");
  std::string env = "ZDRIVE_CONTENT=" + shellQuote(content.dir().string());
  GameRun set = runGame({"progress", "set", "TotalCoins", "int", "2000", "--data-dir", data.string()}, env);
  ASSERT_EQ(set.exitCode, 0) << set.err;
  GameRun run = runGame({"--headless", "--scene", "Level1", "--seconds", "23", "--script",
                         std::string(ZDRIVE_TEST_DIR) + "/scripts/level1_rewarded_video.txt", "--data-dir", data.string()},
                        env);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.scenes(), std::vector<std::string>{"Level1"});

  auto initialises = run.events("rewarded_initialise");
  ASSERT_EQ(initialises.size(), 1u);
  EXPECT_EQ(initialises[0]["test_mode"], false);

  std::vector<std::string> shown, results;
  for (auto& e : run.events("rewarded_show")) shown.push_back(e["placement"]);
  for (auto& e : run.events("rewarded_result")) results.push_back(e["result"]);
  EXPECT_EQ(shown, (std::vector<std::string>{"rewardedVideo", "rewardedVideo", "rewardedVideo"}));
  EXPECT_EQ(results, (std::vector<std::string>{"Finished", "Skipped", "Failed"}));
  auto finished = run.events("rewarded_result")[0], started = run.events("rewarded_show")[0];
  EXPECT_NEAR(finished["t"].get<double>() - started["t"].get<double>(), 15.0, 1e-6) << "the whole video, in real time";

  std::vector<int> totals;
  for (auto& e : run.events("store_set"))
    if (e["key"] == "TotalCoins") totals.push_back(e["value"]);
  EXPECT_EQ(totals, std::vector<int>{7000}) << "one reward of exactly 5000";

  // Plus pauses; watching resumes before the video starts; each video pauses the level until
  // it ends; the last Close resumes.
  std::vector<double> scales;
  for (auto& e : run.events("time_scale")) scales.push_back(e["value"]);
  EXPECT_EQ(scales, (std::vector<double>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));

  GameRun progress = runGame({"progress", "--data-dir", data.string()}, env);
  EXPECT_NE(progress.out.find("TotalCoins\tint\t7000"), std::string::npos) << progress.out;
  std::filesystem::remove_all(data);
}

}  // namespace
