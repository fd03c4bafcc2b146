// The rewarded video: the house and unavailable services, the garage's rewarded handlers, the
// top-up popup's buttons, the service's initialisation, and the script verb that ends a video.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "TraceEvents.h"
#include "game/ads/ZelvoAdsExample.h"
#include "game/ads/plusbtnaction.h"
#include "game/level/CarsActivate.h"
#include "platform/ads/Ads.h"
#include "platform/ads/HouseRewardedVideoCard.h"
#include "platform/ads/HouseRewardedVideoService.h"
#include "platform/app/InputScript.h"
#include "platform/core/Boundary.h"
#include "platform/core/ContentError.h"
#include "platform/store/Store.h"
#include "platform/time/Clock.h"
#include "platform/ui/RectTransform.h"

using namespace zd;
using game::CarsActivate;
using nlohmann::json;

namespace {

// At the 60 frames a second the tests count with, the video lasts 120 frames.
constexpr float kVideoSeconds = 2;

// An engine with a trace, a garage holding the popup, and a house video of two seconds.
class RewardedTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    restart();
  }

  void restart() {
    makeEngineAt(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures");
    tracePath_ = std::filesystem::temp_directory_path() /
                 ("zdrive-rewarded-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(getpid()) + ".jsonl");
    ASSERT_TRUE(engine->trace.open(tracePath_.string()));
    house = std::make_shared<HouseRewardedVideoService>(kVideoSeconds);
    Ads::useRewardedVideo(house);
    popup = &object("TopUpPopup");
    GameObject& g = object("Garage");
    garage = &g.addComponent<CarsActivate>();
    // The rewarded handlers need only the popup; the garage's own frame work needs a level.
    garage->setEnabled(false);
    garage->PlusPopup = *popup;
    frames(1);
  }
  void TearDown() override {
    SceneFixture::TearDown();
    std::filesystem::remove(tracePath_);
  }

  std::vector<json> trace(const std::string& event) { return trace_events::only(tracePath_, event); }
  std::vector<std::string> results() {
    std::vector<std::string> out;
    for (auto& e : trace("rewarded_result")) out.push_back(e["result"]);
    return out;
  }
  HouseRewardedVideoCard* card() {
    for (auto& o : engine->world.objects())
      if (auto* c = o->getComponent<HouseRewardedVideoCard>(); c && !c->ended()) return c;
    return nullptr;
  }
  void tapUi(const std::string& name) {
    GameObject* o = engine->pointers.findUiObject(name);
    ASSERT_NE(o, nullptr) << name;
    Vec2 p = engine->pointers.rectOf(*o).centre();
    engine->pointers.pointerDown(0, p);
    engine->pointers.pointerUp(0, p);
  }
  void script(const std::string& line) { InputScript::parse(line + "\n", "test.txt").feed(*engine, 1e6); }

  std::shared_ptr<HouseRewardedVideoService> house;
  // The world owns the popup and garage these two point to; restart points them at new ones.
  GameObject* popup = nullptr;
  CarsActivate* garage = nullptr;

 private:
  std::filesystem::path tracePath_;
};

// ---------------------------------------------------------------------------------------
// Outcomes.

TEST_F(RewardedTest, OnlyAVideoWatchedToTheEndPays) {
  enum class Service { House, HouseNotInitialised, Unavailable };
  enum class Ending { Countdown, SkipButton, ScriptFinish, ScriptSkip, ScriptFail, None };
  struct Case {
    const char* label;
    Service service;
    Ending ending;
    const char* result;
    int32_t reward;
  } cases[] = {
      {"watched to the end", Service::House, Ending::Countdown, "Finished", 5000},
      {"skip button", Service::House, Ending::SkipButton, "Skipped", 0},
      {"script: finish", Service::House, Ending::ScriptFinish, "Finished", 5000},
      {"script: skip", Service::House, Ending::ScriptSkip, "Skipped", 0},
      {"script: fail", Service::House, Ending::ScriptFail, "Failed", 0},
      {"house, not initialised", Service::HouseNotInitialised, Ending::None, "Failed", 0},
      {"unavailable", Service::Unavailable, Ending::None, "Failed", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    restart();
    if (c.service == Service::House) house->initialise("game", false);
    if (c.service == Service::Unavailable) Ads::useRewardedVideo(nullptr);
    Store::setInt("TotalCoins", 1200);
    garage->ShowRewardedAd();
    bool showing = c.ending != Ending::None;
    ASSERT_EQ(card() != nullptr, showing) << "a card only where a video plays";
    if (!showing) {
      EXPECT_EQ(results(), std::vector<std::string>{c.result}) << "reported at once";
    }
    switch (c.ending) {
      case Ending::Countdown: frames(int(kVideoSeconds * 60) + 1); break;
      case Ending::SkipButton: tapUi("VideoSkip"); break;
      case Ending::ScriptFinish: script("at 0 video finish"); break;
      case Ending::ScriptSkip: script("at 0 video skip"); break;
      case Ending::ScriptFail: script("at 0 video fail"); break;
      case Ending::None: break;
    }
    // Two more frames let the ended card's object be removed, and would show a result reported
    // twice.
    frames(2);
    EXPECT_EQ(results(), std::vector<std::string>{c.result});
    EXPECT_EQ(Store::getInt("TotalCoins"), 1200 + c.reward);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(engine->world.find(HouseRewardedVideoCard::kObjectName), nullptr) << "the card is taken down";
  }
}

TEST_F(RewardedTest, TheRewardGoesOnTheTotalStoredWhenTheVideoEnds) {
  house->initialise("game", false);
  Store::setInt("TotalCoins", 100);
  garage->ShowRewardedAd();
  frames(30);
  Store::setInt("TotalCoins", 140);  // coins won meanwhile
  engine->scenes.loadNow("Empty");   // and the level left: the card stays, the reward still comes
  ASSERT_NE(card(), nullptr);
  // Thirty frames have gone, so 90 of these 120 finish the video. The reward is added to the 140
  // stored by then; a total remembered at the start would have given 5100.
  frames(int(kVideoSeconds * 60));
  EXPECT_EQ(results(), std::vector<std::string>{"Finished"});
  EXPECT_EQ(Store::getInt("TotalCoins"), 5140);
  frames(120);
  EXPECT_EQ(Store::getInt("TotalCoins"), 5140) << "paid once";
}

TEST_F(RewardedTest, TheCountdownRunsOnRealTimeWhateverTheTimeScale) {
  house->initialise("game", false);
  // If the countdown used scaled time it would never end at 0, and at 3 it would end after 40
  // frames.
  for (float scale : {0.0f, 0.25f, 1.0f, 3.0f}) {
    SCOPED_TRACE(scale);
    Store::setInt("TotalCoins", 0);
    garage->ShowRewardedVideo();
    Time::setTimeScale(scale);
    auto* c = card();
    ASSERT_NE(c, nullptr);
    auto countdown = [&] { return engine->world.find("VideoCountdown")->getComponent<Text>()->text; };
    frames(1);
    // The label rounds the remaining seconds up: after one frame 119/60 shows as 2, and after 61
    // frames 59/60 shows as 1.
    EXPECT_EQ(countdown(), "Reward in 2");
    frames(60);
    EXPECT_EQ(countdown(), "Reward in 1");
    // 58 frames, bringing the count to 119, so the next frame is exactly the 120th.
    frames(int(kVideoSeconds * 60) - 62);
    EXPECT_NE(card(), nullptr) << "one frame short of its length";
    EXPECT_EQ(Store::getInt("TotalCoins"), 0);
    frames(1);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(Store::getInt("TotalCoins"), 5000);
    // Gives the ended card a frame to go, as the next round finds `VideoCountdown` by name and
    // must not meet the old one.
    frames(1);
    Time::setTimeScale(1);
  }
}

// The video pauses the level beneath it, as a network's video pauses the app: the car does
// not coast unseen. However the video ends, the level runs on from where it was.
TEST_F(RewardedTest, TheLevelStandsStillWhileTheVideoPlays) {
  house->initialise("game", false);
  for (const char* ending : {"played out", "tap VideoSkip", "video skip", "video fail"}) {
    SCOPED_TRACE(ending);
    size_t tracedBefore = trace("time_scale").size();
    garage->ShowRewardedAd();
    ASSERT_NE(card(), nullptr);
    double started = Time::clock().time();
    frames(30);
    EXPECT_EQ(Time::clock().time(), started);
    std::string how = ending;
    if (how == "tap VideoSkip")
      tapUi("VideoSkip");
    else if (how.rfind("video", 0) == 0)
      script("at 0 " + how);
    else
      frames(int(kVideoSeconds * 60));
    EXPECT_EQ(card(), nullptr);
    double ended = Time::clock().time();
    frames(30);
    EXPECT_NEAR(Time::clock().time() - ended, 0.5, 1e-9);
    std::vector<double> traced;
    auto all = trace("time_scale");
    for (size_t i = tracedBefore; i < all.size(); ++i) traced.push_back(all[i]["value"]);
    EXPECT_EQ(traced, (std::vector<double>{1, 0, 1})) << "resumed by the popup, held by the video, released";
  }
}

TEST_F(RewardedTest, ASecondShowWhileOneIsShowingIsIgnored) {
  house->initialise("game", false);
  Store::setInt("TotalCoins", 0);
  garage->ShowRewardedVideo();
  HouseRewardedVideoCard* first = card();
  ASSERT_NE(first, nullptr);
  garage->ShowRewardedVideo();  // through the game's facade
  int direct = 0;
  house->show("other", [&](const std::string&, ShowResult) { ++direct; });  // and the service itself
  EXPECT_EQ(card(), first);
  EXPECT_EQ(trace("rewarded_show").size(), 1u);
  // Two requests were refused but one trace entry is expected, so one of the two paths drops its
  // request without tracing it.
  EXPECT_EQ(trace("rewarded_show_ignored").size(), 1u);
  frames(int(kVideoSeconds * 60) + 2);
  EXPECT_EQ(results(), std::vector<std::string>{"Finished"});
  EXPECT_EQ(direct, 0) << "an ignored request never hears a result";
  EXPECT_EQ(Store::getInt("TotalCoins"), 5000);
  garage->ShowRewardedVideo();  // once it has ended, the next one plays
  EXPECT_NE(card(), nullptr);
}

TEST_F(RewardedTest, TheVideoIsShownForTheGaragesPlacement) {
  house->initialise("game", false);
  garage->ShowRewardedVideo();
  garage->placementId = "bonusVideo";  // read when the video is asked for, not when it ends
  script("at 0 video skip");
  ASSERT_EQ(trace("rewarded_show").size(), 1u);
  EXPECT_EQ(trace("rewarded_show")[0]["placement"], "rewardedVideo");
  EXPECT_EQ(trace("rewarded_result")[0]["placement"], "rewardedVideo");
  EXPECT_EQ(CarsActivate().placementId, "rewardedVideo");
}

TEST_F(RewardedTest, TheScriptVerbChecksItsWordAndNeedsAVideo) {
  try {
    // The whole script is parsed before anything runs, so the unknown word on the second line is
    // reported with its file name and line number, not when its time comes.
    InputScript::parse("at 1 tap Ok\nat 2 video rewind\n", "s.txt");
    FAIL() << "accepted";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("s.txt:2: ", 0), 0u) << e.what();
  }
  std::vector<std::string> diagnostics;
  // The sink writes into a local vector, so it has to be removed before the vector goes out of
  // scope.
  Diagnostics::setSink([&](std::string_view line) { diagnostics.emplace_back(line); });
  script("at 0 video finish");
  Diagnostics::setSink(nullptr);
  ASSERT_EQ(diagnostics.size(), 1u);
  // Ending a video when none is showing gives a diagnostic, not an exception, and no result.
  EXPECT_NE(diagnostics[0].find("no rewarded video is showing"), std::string::npos);
  EXPECT_TRUE(results().empty());
}

TEST_F(RewardedTest, TestModeIsShownOnTheCardAndTheFirstInitialiseHolds) {
  house->initialise("first", true);
  house->initialise("second", false);
  EXPECT_EQ(house->gameId(), "first");
  EXPECT_TRUE(house->testMode());
  garage->ShowRewardedVideo();
  EXPECT_EQ(engine->world.find("VideoTitle")->getComponent<Text>()->text, "TEST VIDEO");
}

// ---------------------------------------------------------------------------------------
// The popup's buttons.

TEST_F(RewardedTest, PopupButtonsPauseResumeAndHide) {
  struct Case {
    const char* label;
    std::vector<std::string> presses;  // plusbtnaction's handlers, or "Watch" for the garage's
    // The scale as the popup's handlers set it. Watching expects 1 although the video stops the
    // clock, since the video's hold is kept apart from this value.
    float timeScale;
    bool popupShown;
    bool videoShowing;
  } cases[] = {
      {"plus", {"Plusbtn"}, 0, true, false},
      {"plus, close", {"Plusbtn", "Close"}, 1, false, false},
      {"plus, ok", {"Plusbtn", "Ok"}, 1, false, false},
      {"ok alone", {"Ok"}, 1, false, false},
      {"plus, watch", {"Plusbtn", "Watch"}, 1, false, true},
      {"plus, ok, plus, close", {"Plusbtn", "Ok", "Plusbtn", "Close"}, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    restart();
    house->initialise("game", false);
    popup->setActive(false);
    auto& buttons = object("PlusButton").addComponent<game::plusbtnaction>();
    buttons.pluspopup = *popup;
    Store::setInt("TotalCoins", 3300);
    int writes = 0;
    // Installed after the starting coins are stored, so that write is not counted and zero is the
    // right expectation for every sequence of presses.
    engine->store().setObserver([&](const std::string&, const StoredValue&) { ++writes; });
    for (const std::string& p : c.presses) {
      if (p == "Plusbtn") buttons.Plusbtn();
      if (p == "Ok") buttons.Ok();
      if (p == "Close") buttons.Close();
      if (p == "Watch") garage->ShowRewardedAd();
      frames(1);
    }
    EXPECT_EQ(Time::timeScale(), c.timeScale);
    EXPECT_EQ(popup->activeSelf(), c.popupShown);
    EXPECT_EQ(card() != nullptr, c.videoShowing);
    EXPECT_EQ(Store::getInt("TotalCoins"), 3300);
    EXPECT_EQ(writes, 0);
  }
}

TEST_F(RewardedTest, AMissingPopupStopsTheWatchButtonBeforeTheVideo) {
  house->initialise("game", false);
  Time::setTimeScale(0);
  garage->PlusPopup = nullptr;
  // Called through Boundary so that a failure on the missing popup does not end the test. The
  // checks below then pin the handler's order: time resumes, the popup is needed, and the video
  // would be asked for last.
  Boundary::run(garage, "ShowRewardedAd", [&] { garage->ShowRewardedAd(); });
  EXPECT_EQ(Time::timeScale(), 1) << "resumed first";
  EXPECT_EQ(card(), nullptr);
}

// ---------------------------------------------------------------------------------------
// Initialisation.

class CountingVideo : public RewardedVideoService {
 public:
  bool supported = true, initialised = false;
  std::vector<std::pair<std::string, bool>> initialises;
  bool isSupported() const override { return supported; }
  bool isInitialised() const override { return initialised; }
  // Records calls without refusing repeats, so a component that failed to check `isInitialised`
  // first would appear as an extra entry.
  void initialise(const std::string& gameId, bool testMode) override {
    initialises.emplace_back(gameId, testMode);
    initialised = true;
  }
  void show(const std::string&, Receiver) override {}
  bool isShowing() const override { return false; }
};

TEST_F(RewardedTest, ZelvoAdsExampleInitialisesOnceWhereSupported) {
  struct Case {
    const char* label;
    bool supported, initialisedBefore;
    json fields;
    std::vector<std::pair<std::string, bool>> expected;
  } cases[] = {
      {"shipped game id", true, false, json::object(), {{"test-game", false}}},
      {"scene values", true, false, {{"androidGameId", "scene-id"}, {"testMode", true}}, {{"scene-id", true}}},
      {"already initialised", true, true, json::object(), {}},
      {"unsupported", false, false, json::object(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    restart();
    auto video = std::make_shared<CountingVideo>();
    video->supported = c.supported;
    video->initialised = c.initialisedBefore;
    Ads::useRewardedVideo(video);
    // Two components share the scene and a third joins later. The one with the case's fields comes
    // first; had `MoreAds` won, the scene-values case would have recorded the default id.
    json ads{{"name", "RewardedAds"}, {"components", {{{"type", "ZelvoAdsExample"}, {"fields", c.fields}}}}};
    json more{{"name", "MoreAds"}, {"components", {{{"type", "ZelvoAdsExample"}}}}};
    build(json{{"objects", {ads, more}}}.dump());
    frames(2);
    engine->scenes.loadNow("Empty");  // a later scene with its own: the service stays initialised
    object("LaterAds").addComponent<game::ZelvoAdsExample>();
    frames(2);
    EXPECT_EQ(video->initialises, c.expected);
  }
}

}  // namespace
