/*
 * Tests when interstitial ads are requested and displayed, first through the boot object with a
 * service driven by hand, then with the house service and its full-screen card. Time is advanced
 * in frames of 1/60 s, so the delays are checked to the exact frame. The tests keep game time,
 * which pausing or an open card stops, apart from real time, in which the house ad loads. Results
 * are read from the service's notes, the card object and the trace.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameFlowFixture.h"
#include "game/flow/GameConfigs.h"
#include "platform/ads/HouseInterstitialCard.h"
#include "platform/ads/HouseInterstitialService.h"
#include "platform/time/Clock.h"

using namespace zd;
using game::GameConfigs;
using game::Loading;

namespace {

// ---------------------------------------------------------------------------------------
// The boot object's ad operations, against a hand-driven service.

class Interstitials : public GameFlowFixture {};

TEST_F(Interstitials, BootRequestsOnceAfterOneSecondWithTheShippedAdUnit) {
  engine->start("Boot");
  frames(60);  // frame 0 is t = 0, so this ends at 59/60 s
  EXPECT_TRUE(ads->requests.empty());
  // The 61st frame is at 60/60 s, the first at which the one-second delay has passed.
  frames(1);
  ASSERT_EQ(ads->requests.size(), 1u);
  EXPECT_NEAR(ads->requests[0], 1.0, 1e-6);
  EXPECT_EQ(ads->lastAdUnit, shippedSetting("interstitialAdUnitId"));
  frames(300);  // an unfilled request is never repeated
  EXPECT_EQ(ads->requests.size(), 1u);
}

TEST_F(Interstitials, NothingReadyMeansNoDisplayAndNoNewRequest) {
  boot();
  GameConfigs::mee->ShowAd();
  EXPECT_EQ(ads->readyQuestions, 1);
  EXPECT_TRUE(ads->displays.empty());
  frames(120);
  // The single request is the one made during boot; asking in vain adds none.
  EXPECT_EQ(ads->requests.size(), 1u);
}

TEST_F(Interstitials, ADisplayIsFollowedByExactlyOneRequestAFifthOfASecondLater) {
  boot();
  ads->ready = true;
  double shown = Time::clock().time();
  GameConfigs::mee->ShowAd();
  // Displaying cleared the ready flag, so this call finds nothing to show. If it scheduled a
  // request too, the count at the end would be 3.
  GameConfigs::mee->ShowAd();  // within the 0.2 s: nothing ready, nothing scheduled
  EXPECT_EQ(ads->displays.size(), 1u);
  // 0.2 s is 12 frames: after 11 the request is still due, and the twelfth makes it.
  frames(11);
  EXPECT_EQ(ads->requests.size(), 1u);
  frames(1);
  ASSERT_EQ(ads->requests.size(), 2u);
  EXPECT_NEAR(ads->requests[1] - shown, 0.2, 1e-6);
  frames(300);
  EXPECT_EQ(ads->requests.size(), 2u);
}

TEST_F(Interstitials, TheRequestIsMadeEvenThoughTheCallerLeftItsScene) {
  boot();
  ads->ready = true;
  tap("Play");
  frames(1);
  ASSERT_EQ(engine->scenes.activeName(), "Loading");
  // The 12 frames of the delay run in the loading scene, so the pending request must not belong to
  // the menu scene that asked for the ad.
  frames(12);
  EXPECT_EQ(ads->requests.size(), 2u);
}

TEST_F(Interstitials, AfterPauseTheRequestWaitsForTheGameToResume) {
  boot();
  enterLevel();
  ads->ready = true;
  tap("Pause");
  ASSERT_EQ(ads->displays.size(), 1u);
  double shown = ads->displays[0];
  // At time scale 0 these frames add nothing to the clock, so all 12 frames of the delay are still
  // to come after Resume.
  frames(600);  // ten seconds paused
  EXPECT_EQ(ads->requests.size(), 1u);
  tap("Resume");
  frames(11);
  EXPECT_EQ(ads->requests.size(), 1u);
  frames(1);
  ASSERT_EQ(ads->requests.size(), 2u);
  EXPECT_NEAR(ads->requests[1] - shown, 0.2, 1e-6) << "0.2 s of game time";
}

TEST_F(Interstitials, EveryCallOfTheServiceIsInTheTrace) {
  // A load time of zero makes the ad ready as soon as it is requested, so the first ShowAd
  // displays it and the second finds it used up.
  auto house = std::make_shared<HouseInterstitialService>(0.0f, "https://example.test/dev");
  Ads::useInterstitial(house);
  boot();
  GameConfigs::mee->ShowAd();
  GameConfigs::mee->ShowAd();
  tap("AdClose");  // the game, and with it the next request, waits for the card
  // The delay takes 12 frames once the card has closed; one more leaves room for the close itself.
  frames(13);
  std::vector<std::string> events;
  std::ifstream in(tracePath);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    std::string e = j["event"];
    if (e == "ad_request") events.push_back(e + " " + j["ad_unit"].get<std::string>());
    if (e == "ad_ready") events.push_back(e + (j["ready"].get<bool>() ? " true" : " false"));
    if (e == "ad_display") events.push_back(e);
  }
  std::string unit = "ad_request " + shippedSetting("interstitialAdUnitId");
  // Order matters here: each display comes after a positive answer, and the closing request
  // carries the same ad unit as the first.
  EXPECT_EQ(events, (std::vector<std::string>{unit, "ad_ready true", "ad_display", "ad_ready false", unit}));
}

// ---------------------------------------------------------------------------------------
// The house interstitial itself.

class HouseInterstitial : public GameFlowFixture {
 protected:
  // Replaces the hand-driven service and also returns the new one, so a test can call it directly,
  // without the boot object.
  std::shared_ptr<HouseInterstitialService> useHouse(float loadSeconds) {
    auto h = std::make_shared<HouseInterstitialService>(loadSeconds, "https://example.test/dev");
    Ads::useInterstitial(h);
    return h;
  }
  // Hit-tests the centre of the named UI object and climbs from what was hit to its root. Returns
  // that root if it is the card, otherwise null. The named object must exist, as its lookup is
  // dereferenced unchecked.
  GameObject* cardUnder(const std::string& uiName) {
    Vec2 p = engine->pointers.rectOf(*engine->pointers.findUiObject(uiName)).centre();
    GameObject* hit = engine->pointers.hitTest(p);
    while (hit && hit->parent()) hit = hit->parent();
    return hit && hit->name == HouseInterstitialCard::kObjectName ? hit : nullptr;
  }
};

TEST_F(HouseInterstitial, LoadsInRealTimeAlsoWhileTheGameIsPaused) {
  boot();
  auto house = useHouse(0.5f);
  Time::setTimeScale(0);
  house->request("unit");
  frames(15);
  house->request("unit");  // already loading: the first request's time holds
  // 15 + 14 frames are one short of the 30 that 0.5 s takes. Had the second request restarted the
  // load, it would last until frame 45.
  frames(14);
  EXPECT_FALSE(house->isReady());
  frames(1);
  EXPECT_TRUE(house->isReady());
}

TEST_F(HouseInterstitial, DisplayPutsTheCardOverEveryScreenAndUsesItUp) {
  boot();
  auto house = useHouse(0);
  house->display();
  EXPECT_EQ(house->card(), nullptr) << "nothing was loaded";
  house->request("unit");
  ASSERT_TRUE(house->isReady());
  house->display();
  EXPECT_FALSE(house->isReady());
  ASSERT_NE(house->card(), nullptr);
  EXPECT_NE(cardUnder("Play"), nullptr);
  tap("Play");
  // This is the level name's value before any choice; a tap that reached the menu would have made
  // it Level1.
  EXPECT_EQ(Loading::levelName, "Loading") << "the card takes the tap, not the menu beneath";
  engine->scenes.loadNow("Menu");  // a scene built after the card still lies beneath it
  EXPECT_NE(cardUnder("Play"), nullptr);
}

TEST_F(HouseInterstitial, CloseWorksWhilePausedAndGivesTheScreenBack) {
  boot();
  auto house = useHouse(0);
  house->request("unit");
  house->display();
  // With the time scale at 0, closing must depend on neither game time nor scaled updates.
  Time::setTimeScale(0);
  tap("AdClose");
  frames(1);
  EXPECT_EQ(house->card(), nullptr);
  EXPECT_EQ(engine->world.find(HouseInterstitialCard::kObjectName), nullptr);
  EXPECT_EQ(trace("ad_close").size(), 1u);
  Time::setTimeScale(1);
  tap("Play");
  EXPECT_EQ(Loading::levelName, "Level1");
}

TEST_F(HouseInterstitial, OpenGoesToTheDeveloperPageAndCloses) {
  boot();
  auto house = useHouse(0);
  house->request("unit");
  house->display();
  tap("AdOpen");
  frames(1);
  auto opened = trace("open_address");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]["url"], "https://example.test/dev");
  EXPECT_EQ(house->card(), nullptr);
}

TEST_F(HouseInterstitial, CardStaysAcrossTheSceneChangeOfItsCaller) {
  // Set before booting, so that boot's own request at 1 s goes to the house service and its 0.5 s
  // load ends at 1.5 s.
  auto house = useHouse(0.5f);
  boot();
  tap("Play");  // ready since 1.5 s: shown, then the loading screen
  frames(1);
  ASSERT_EQ(engine->scenes.activeName(), "Loading");
  ASSERT_NE(house->card(), nullptr);
  EXPECT_TRUE(house->card()->activeInHierarchy());
  EXPECT_NE(engine->pointers.findUiObject("AdClose"), nullptr);
}

// Like a network's full-screen ad, the card pauses the game beneath it: a scene's timers,
// the loading screen's included, stand still until it closes, and the game then runs at the
// scale it set last, before the card or in the handler that showed it.
TEST_F(HouseInterstitial, TheGameStandsStillUnderTheCardAndRunsAtItsOwnScaleOnceItCloses) {
  struct Case {
    const char* label;
    float before;
    std::optional<float> setByTheCaller;  // after ShowAd, in the same handler
    float after;
    // The trace lists changes of the scale in force, not each call. Over play the card brings it
    // to 0 and closing restores 1. When Home sets 1 under the card, the 1 is held back and traced
    // on closing.
    std::vector<double> traced;
  } cases[] = {
      {"over play", 1, std::nullopt, 1, {0, 1}},
      {"over the pause overlay", 0, std::nullopt, 0, {}},
      {"shown by Pause", 1, 0.0f, 0, {0}},
      {"shown by Home while paused", 0, 1.0f, 1, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The request counts below are per case, so each case sets the fixture up anew.
    SetUp();
    useHouse(0);
    boot();
    Time::setTimeScale(c.before);
    size_t tracedBefore = trace("time_scale").size();
    GameConfigs::mee->ShowAd();
    ASSERT_NE(engine->world.find(HouseInterstitialCard::kObjectName), nullptr);
    if (c.setByTheCaller) Time::setTimeScale(*c.setByTheCaller);
    double shown = Time::clock().time();
    frames(90);
    EXPECT_EQ(Time::clock().time(), shown);
    EXPECT_EQ(trace("ad_request").size(), 1u) << "the next request counts game time too";
    tap("AdClose");
    frames(30);
    // 30 frames are 0.5 s of game time at scale 1 and none at scale 0. That is beyond the 0.2 s
    // delay, so a second request is due just in the running cases.
    EXPECT_NEAR(Time::clock().time() - shown, 0.5 * c.after, 1e-9);
    EXPECT_EQ(trace("ad_request").size(), c.after > 0 ? 2u : 1u);
    std::vector<double> traced;
    auto all = trace("time_scale");
    for (size_t i = tracedBefore; i < all.size(); ++i) traced.push_back(all[i]["value"]);
    EXPECT_EQ(traced, c.traced);
  }
}

}  // namespace
