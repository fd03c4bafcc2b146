#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "GameFlowFixture.h"
#include "game/flow/GameConfigs.h"
#include "game/flow/Loading.h"
#include "game/flow/helpnew.h"
#include "game/flow/menubtns.h"
#include "game/flow/pausemenu.h"
#include "game/level/Failtag.h"
#include "game/level/playerHealthbar.h"
#include "platform/store/Store.h"
#include "platform/time/Clock.h"
#include "platform/ui/RectTransform.h"

using namespace zd;
using game::helpnew;
using game::Loading;
using game::menubtns;
using game::pausemenu;

namespace {

// At 60 frames a second this is 122 frames: 120 for the two seconds, one for the first frame and
// one to spare for the change of scene.
constexpr int kLoadingFrames = 2 * 60 + 2;  // the loading screen's first frame, then 2 s

// ---------------------------------------------------------------------------------------
// Menu and result-screen handlers.

struct MenuCase {
  const char* label;
  const char* handler;
  bool pressedBefore;                 // "menufirsrtime" already stored
  int32_t randamnumber;               // the scene's value
  // Three states: no value means the handler must navigate nowhere, an empty string means a level
  // drawn at random, and other text is the exact name expected.
  std::optional<std::string> target;  // sent to the loading screen; "" for a drawn level
  std::vector<std::string> log;       // a drawn level adds "Randam Number" + n
  bool showsAd;
};

// Retry goes back to the level held in Randamnumber. 1 to 5 name a level, while 0 and 6 lie just
// outside and lead nowhere, though the ad is still shown.
const MenuCase kMenuCases[] = {
    {"FirstPlay", "Play", false, 0, "Level1", {"firsttime", "firsttimework"}, true},
    {"LaterPlay", "Play", true, 0, "", {}, true},
    {"Next", "Next", true, 0, "", {}, true},
    {"NextBeforeAnyPlay", "Next", false, 0, "", {}, true},
    {"Retry2", "Retry", true, 2, "Level2", {}, true},
    {"Retry5", "Retry", true, 5, "Level5", {}, true},
    {"RetryNothingDrawn", "Retry", true, 0, std::nullopt, {}, true},
    {"Retry1", "Retry", true, 1, "Level1", {}, true},  // Level1's fail panel
    {"Retry6", "Retry", true, 6, std::nullopt, {}, true},
    {"Home", "Home", true, 0, "Menu", {}, true},
    {"More", "More", true, 0, std::nullopt, {"more..."}, false},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MenuCase. Failures then show the label instead of raw bytes.
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.label; }

// Each case is paired with a flag telling whether an ad service exists, since navigation must come
// out the same with or without one.
class MenuHandlers : public GameFlowFixture, public ::testing::WithParamInterface<std::tuple<MenuCase, bool>> {};

TEST_P(MenuHandlers, ShowAnAdThenGoThroughTheLoadingScreen) {
  const auto& [c, adService] = GetParam();
  boot();
  // 2 is the value that the first press of Play stores, so this puts the player in the state after
  // that press.
  if (c.pressedBefore) Store::setInt("menufirsrtime", 2);
  if (adService)
    ads->ready = true;
  else
    Ads::useInterstitial(nullptr);
  auto* m = engine->world.find("Canvas")->getComponent<menubtns>();
  m->Randamnumber = c.randamnumber;
  // Drops what booting logged, so that the handler's own lines can be compared as a complete list.
  log.clear();
  // No handler sends this name, so finding it afterwards proves that nothing was handed to the
  // loading screen.
  Loading::levelName = "Untouched";

  // Called by component and method name, as text; the assertion stops the test if no such handler
  // was reached.
  ASSERT_TRUE(engine->callMethod("menubtns", c.handler));

  std::string target = c.target.value_or("Untouched");
  std::vector<std::string> expectedLog = c.log;
  // The optional has a value but the string is empty: a drawn level. The expectation is built from
  // the number the handler drew, so a draw of 4 requires "Level4" and the log line "Randam
  // Number4".
  if (c.target && c.target->empty()) {
    EXPECT_GE(m->Randamnumber, 2);
    EXPECT_LE(m->Randamnumber, 5);
    target = "Level" + std::to_string(m->Randamnumber);
    expectedLog.push_back("Randam Number" + std::to_string(m->Randamnumber));
  } else {
    EXPECT_EQ(m->Randamnumber, c.randamnumber) << "only Play and Next draw";
  }
  EXPECT_EQ(Loading::levelName, target);
  EXPECT_EQ(log, expectedLog);
  EXPECT_EQ(Store::hasKey("menufirsrtime"), c.pressedBefore || std::string(c.handler) == "Play")
      << "only Play's first press writes it";

  if (adService) {
    EXPECT_EQ(ads->displays.size(), c.showsAd ? 1u : 0u);
    EXPECT_FALSE(ads->loadRequestedBeforeDisplay) << "the ad comes before the navigation";
  } else {
    // Even without a service the handler asks once whether an ad is ready, and the trace shows the
    // question; it must then go on without displaying anything.
    EXPECT_EQ(trace("ad_ready").size(), c.showsAd ? 1u : 0u);
    EXPECT_TRUE(trace("ad_display").empty());
  }

  // The requested scene is loaded at the end of this frame. A case without a target must still be
  // in the menu and has nothing more to check.
  frames(1);
  EXPECT_EQ(engine->scenes.activeName(), c.target ? "Loading" : "Menu");
  if (!c.target) return;
  frames(kLoadingFrames);
  EXPECT_EQ(engine->scenes.activeName(), target);
}

// Every row runs twice, with the flag false and true. Test names may hold only letters, digits and
// underscores and must be unique, so the labels have to be too.
INSTANTIATE_TEST_SUITE_P(Cases, MenuHandlers, ::testing::Combine(::testing::ValuesIn(kMenuCases), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).label) +
                                  (std::get<1>(info.param) ? "_AdReady" : "_AdsUnavailable");
                         });

class Navigation : public GameFlowFixture {};

TEST_F(Navigation, DrawsCoverLevelsTwoToFiveAndNothingElse) {
  boot();
  Store::setInt("menufirsrtime", 2);
  auto* m = engine->world.find("Canvas")->getComponent<menubtns>();
  for (const char* handler : {"Play", "Next"}) {
    std::set<int32_t> drawn;
    // If the draw is even, missing one of four numbers 400 times in a row is practically
    // impossible. No frame runs inside the loop, so the menu scene stays loaded and m stays valid
    // despite the repeated requests to leave.
    for (int i = 0; i < 400; ++i) {
      engine->callMethod("menubtns", handler);
      drawn.insert(m->Randamnumber);
    }
    // Comparing whole sets checks both directions: every level from 2 to 5 turns up, and neither
    // 0, 1 nor 6 does.
    EXPECT_EQ(drawn, (std::set<int32_t>{2, 3, 4, 5})) << handler;
  }
}

TEST_F(Navigation, MenuButtonsReachTheirHandlers) {
  boot();
  tap("Play");
  EXPECT_EQ(Loading::levelName, "Level1");
  EXPECT_EQ(log, (std::vector<std::string>{"firsttime", "firsttimework"}));
  // Play has asked for a scene change, but without a frame the menu is still there, so More can be
  // tapped in the same scene.
  log.clear();
  tap("More");
  EXPECT_EQ(log, (std::vector<std::string>{"more..."}));
}

TEST_F(Navigation, MoreOpensTheShippedDeveloperPageAndAsksForNoAd) {
  boot();
  ads->ready = true;
  // Booting may already have asked about ads, so the count is noted first and only its growth
  // matters.
  int asked = ads->readyQuestions;
  tap("More");
  auto opened = trace("open_address");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]["url"], shippedSetting("developerPageAddress"));
  EXPECT_EQ(ads->readyQuestions, asked);
  EXPECT_TRUE(ads->displays.empty());
  frames(1);
  EXPECT_EQ(engine->scenes.activeName(), "Menu");
}

TEST_F(Navigation, WithoutTheBootObjectAHandlerStopsAtItsAdStep) {
  engine->scenes.loadNow("Menu");  // straight in: no GameConfigs, so mee is empty
  frames(1);
  engine->callMethod("menubtns", "Play");
  EXPECT_FALSE(Store::hasKey("menufirsrtime"));
  EXPECT_TRUE(log.empty());
  // Exactly one missing reference: the handler ends at the first use of the empty mee, before it
  // stores the key, logs or asks for a scene.
  EXPECT_EQ(trace("missing_reference").size(), 1u);
  frames(1);
  EXPECT_EQ(engine->scenes.activeName(), "Menu");
}

// ---------------------------------------------------------------------------------------
// The pause overlay.

struct PauseCase {
  const char* label;
  bool startPaused;
  const char* button;
  float timeScale;
  bool pauseControl, resumeMenu;  // active right after the handler
  bool showsAd;
  // nullptr means no scene load at all, which is different from loading the current level again,
  // as Retry does.
  const char* sceneAfter;  // loaded at the end of the frame; nullptr: the level goes on
  std::vector<std::string> log;
  bool storesHealth;
};

// Button names must match exactly: "pause", "Resume " with a trailing space, an unknown word and
// an empty string change nothing, whatever state the overlay is in. Retry and Home set the scale
// back to 1 even from a pause, so the next scene does not start frozen.
const PauseCase kPauseCases[] = {
    {"Pause", false, "Pause", 0, false, true, true, nullptr, {}, false},
    {"Resume", true, "Resume", 1, true, false, false, nullptr, {}, false},
    {"Retry", true, "Retry", 1, false, false, true, "Level3", {"play btn Clicked"}, true},
    {"Home", true, "Home", 1, false, false, true, "Menu", {}, false},
    {"RetryWhilePlaying", false, "Retry", 1, true, false, true, "Level3", {"play btn Clicked"}, true},
    {"LowerCasePause", false, "pause", 1, true, false, false, nullptr, {}, false},
    {"UnknownWhilePaused", true, "Quit", 0, false, true, false, nullptr, {}, false},
    {"Empty", false, "", 1, true, false, false, nullptr, {}, false},
    {"TrailingSpace", true, "Resume ", 0, false, true, false, nullptr, {}, false},
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.label; }

class PauseButtons : public GameFlowFixture, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseButtons, SwitchTheOverlayAndTheTimeScale) {
  const PauseCase& c = GetParam();
  boot();
  enterLevel("Level3");
  auto* pm = engine->world.find("PauseOverlay")->getComponent<pausemenu>();
  // These pointers belong to the loaded level, so they are used only before the frame below, which
  // may replace the scene.
  GameObject* pauseControl = pm->Pausemenu.raw();
  GameObject* resumeMenu = pm->ResumeMenuParent.raw();
  // The paused state is set by hand instead of through the Pause button, whose ad would otherwise
  // be counted with that of the button under test.
  if (c.startPaused) {
    Time::setTimeScale(0);
    pauseControl->setActive(false);
    resumeMenu->setActive(true);
  }
  ads->ready = true;
  log.clear();
  Loading::levelName = "Untouched";
  // Booting and entering the level have already traced loads, so only the difference shows what
  // the button caused.
  size_t loadsBefore = trace("scene_loaded").size();

  pm->OnButtonClick(c.button);

  EXPECT_EQ(Time::timeScale(), c.timeScale);
  EXPECT_EQ(pauseControl->activeSelf(), c.pauseControl);
  EXPECT_EQ(resumeMenu->activeSelf(), c.resumeMenu);
  EXPECT_EQ(ads->displays.size(), c.showsAd ? 1u : 0u);
  EXPECT_FALSE(ads->loadRequestedBeforeDisplay);
  EXPECT_EQ(log, c.log);
  EXPECT_EQ(Store::hasKey("health"), c.storesHealth);
  if (c.storesHealth) {
    EXPECT_EQ(Store::getInt("health"), 3);
  }

  frames(1);
  auto loads = trace("scene_loaded");
  if (c.sceneAfter) {
    ASSERT_EQ(loads.size(), loadsBefore + 1);
    EXPECT_EQ(loads.back()["scene"], std::string(c.sceneAfter)) << "directly, not through the loading screen";
  } else {
    EXPECT_EQ(loads.size(), loadsBefore);
  }
  // The second sign of a direct load: the loading screen's target was never touched.
  EXPECT_EQ(Loading::levelName, "Untouched");
}

INSTANTIATE_TEST_SUITE_P(Cases, PauseButtons, ::testing::ValuesIn(kPauseCases),
                         [](const auto& info) { return std::string(info.param.label); });

class PauseOverlay : public GameFlowFixture {
 protected:
  // Looked up afresh on each call, so it also works after Retry has loaded the level again. The
  // current scene must contain the overlay, as the result of find is used unchecked.
  pausemenu* overlay() { return engine->world.find("PauseOverlay")->getComponent<pausemenu>(); }
  // Both halves of the state are checked together: the time scale and which of the two panels is
  // active must agree.
  void expectPlaying() {
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(overlay()->Pausemenu.raw()->activeSelf());
    EXPECT_FALSE(overlay()->ResumeMenuParent.raw()->activeSelf());
  }
  void expectPaused() {
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(overlay()->Pausemenu.raw()->activeSelf());
    EXPECT_TRUE(overlay()->ResumeMenuParent.raw()->activeSelf());
  }
};

TEST_F(PauseOverlay, FirstFrameHidesTheResumeMenu) {
  boot();
  // The scene is loaded without running a frame, which leaves room to switch the resume menu on
  // before the overlay's first one.
  engine->scenes.loadNow("Level1");
  overlay()->ResumeMenuParent.raw()->setActive(true);  // as a level author might leave it
  frames(1);
  expectPlaying();
}

TEST_F(PauseOverlay, EscapePausesAndResumesWithoutAnAd) {
  boot();
  enterLevel();
  ads->ready = true;
  // Readiness is made available and the questions are counted, so the test can tell that Escape
  // never even asks for an ad, not merely that none was shown.
  int asked = ads->readyQuestions;
  pressKey(Key::Escape);
  frames(1);
  expectPaused();
  frames(3);  // held, not pressed again
  expectPaused();
  pressKey(Key::Escape);
  frames(1);
  expectPlaying();
  EXPECT_EQ(ads->readyQuestions, asked);
  EXPECT_TRUE(ads->displays.empty());
}

TEST_F(PauseOverlay, ButtonsOfThePrefabDriveTheOverlay) {
  boot();
  enterLevel();
  tap("Pause");
  expectPaused();
  tap("Resume");
  expectPlaying();
  tap("Pause");
  tap("Retry");
  frames(1);
  EXPECT_EQ(engine->scenes.activeName(), "Level1");
  // After Retry the freshly loaded level must start running, with the overlay back in its playing
  // state, although it was left from a pause.
  expectPlaying();
  tap("Pause");
  tap("Home");
  frames(1);
  EXPECT_EQ(engine->scenes.activeName(), "Menu");
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(PauseOverlay, TouchTargetsAreAtLeast64PixelsAt720p) {
  boot();
  // The help overlay appears only for the value 1; without it HelpOk would not be on screen to be
  // measured.
  Store::setInt("CurrentLevel", 1);
  enterLevel();
  // Resume, Retry and Home sit in this menu, which is hidden while playing, so it is switched on
  // just for measuring.
  overlay()->ResumeMenuParent.raw()->setActive(true);
  for (const char* name : {"Pause", "Resume", "Retry", "Home", "HelpOk"}) {
    GameObject* o = engine->pointers.findUiObject(name);
    ASSERT_NE(o, nullptr) << name;
    Vec2 size = engine->pointers.rectOf(*o).size();
    EXPECT_GE(size.x, 64) << name;
    EXPECT_GE(size.y, 64) << name;
  }
  engine->scenes.loadNow("Menu");
  for (const char* name : {"Play", "More"}) {
    Vec2 size = engine->pointers.rectOf(*engine->pointers.findUiObject(name)).size();
    EXPECT_GE(std::min(size.x, size.y), 64) << name;
  }
}

// ---------------------------------------------------------------------------------------
// The help overlay.

struct HelpCase {
  const char* label;
  // No value means the key is never stored, which is kept apart from a stored 0.
  std::optional<int32_t> currentLevel;
  bool shown;
};

const HelpCase kHelpCases[] = {
    {"Absent", std::nullopt, false}, {"One", 1, true}, {"Zero", 0, false}, {"Two", 2, false}, {"MinusOne", -1, false},
};

void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.label; }

class HelpOverlay : public GameFlowFixture, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpOverlay, ShowsAndPausesOnlyForCurrentLevelOne) {
  const HelpCase& c = GetParam();
  boot();
  // Stored before the level is entered, because the overlay decides on entry whether to show
  // itself.
  if (c.currentLevel) Store::setInt("CurrentLevel", *c.currentLevel);
  enterLevel();
  auto* h = engine->world.find("HelpOverlay")->getComponent<helpnew>();
  EXPECT_EQ(h->help.raw()->activeSelf(), c.shown);
  // While help is shown the level stands still, and HelpOk has to set it going again.
  EXPECT_EQ(Time::timeScale(), c.shown ? 0 : 1);
  if (!c.shown) return;
  tap("HelpOk");
  EXPECT_FALSE(h->help.raw()->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpOverlay, ::testing::ValuesIn(kHelpCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PauseOverlay, EscapeUnderTheHelpOverlayResumesButLeavesHelpShown) {
  boot();
  Store::setInt("CurrentLevel", 1);
  enterLevel();
  auto* h = engine->world.find("HelpOverlay")->getComponent<helpnew>();
  // The stop comes from the help overlay here, not from a pause. Escape goes by the time scale, so
  // it resumes the level instead of pausing it, and the help panel is not its concern.
  ASSERT_EQ(Time::timeScale(), 0);
  pressKey(Key::Escape);
  frames(1);
  expectPlaying();
  EXPECT_TRUE(h->help.raw()->activeSelf());
}

// ---------------------------------------------------------------------------------------
// A level's fail panel.

// On the real levels, not the stand-in: the panel is theirs.
class RealLevels : public GameFlowFixture {
 protected:
  static void SetUpTestSuite() {
    // A static member of this name hides the base class's, so the base set-up is called by hand;
    // it has to come first because content is used below.
    GameFlowFixture::SetUpTestSuite();
    for (int n = 1; n <= 5; ++n) {
      std::string file = "scenes/Level" + std::to_string(n) + ".json";
      std::filesystem::copy_file(std::filesystem::path(ZDRIVE_CONTENT_DIR) / file, content->dir() / file,
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
};

class FailPanel : public RealLevels, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(FailPanel, StopsTheLevelTakesEveryTapAndRetriesThatLevelOrGoesHome) {
  const auto& [number, retry] = GetParam();
  const std::string level = "Level" + std::to_string(number);
  boot();
  Store::setInt("CurrentLevel", 2);  // no help overlay
  enterLevel(level);
  GameObject& car = object("Car");
  car.tag = "Player";
  auto* fail = engine->world.find("FailZone1")->getComponent<game::Failtag>();
  fail->onTriggerEnter(car);
  EXPECT_EQ(Time::timeScale(), 1) << "the level goes on a moment";
  frames(int(fail->stopDelay * 60) + 1);

  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(engine->world.find("PauseOverlay"));
  for (float x = 20; x < 1280; x += 155)
    for (float y = 20; y < 720; y += 85) {
      GameObject* hit = engine->pointers.hitTest({x, y});
      while (hit && hit->parent()) hit = hit->parent();
      ASSERT_TRUE(hit && hit->name == "Levelfail") << x << ", " << y;
    }
  pressKey(Key::Escape);
  frames(60);
  EXPECT_EQ(Time::timeScale(), 0) << "no key resumes it";

  ads->ready = true;
  tap(retry ? "FailRetry" : "FailHome");
  EXPECT_EQ(ads->displays.size(), 1u);
  EXPECT_EQ(Loading::levelName, retry ? level : "Menu");
  EXPECT_EQ(Time::timeScale(), 1) << "the level is left running";
  frames(1);
  EXPECT_EQ(engine->scenes.activeName(), "Loading");
  frames(kLoadingFrames);
  EXPECT_EQ(engine->scenes.activeName(), retry ? level : "Menu");
}

INSTANTIATE_TEST_SUITE_P(Levels, FailPanel, ::testing::Combine(::testing::Range(1, 6), ::testing::Bool()), [](const auto& info) {
  return "Level" + std::to_string(std::get<0>(info.param)) + (std::get<1>(info.param) ? "_Retry" : "_Home");
});

// The Fail screen after health ran out: its Retry retries the level that was failed, however
// that level was started, and again after a retry.
struct StartRoute {
  const char* label;
  std::optional<std::string> level;  // the level the route starts; nullopt: a drawn one
};

const StartRoute kStartRoutes[] = {
    {"MenuFirstPlay", "Level1"}, {"MenuLaterPlay", std::nullopt}, {"LevelSelection", "Level4"}, {"WinNext", std::nullopt},
    {"LoadingScreen", "Level3"}, {"PauseRetry", "Level1"},        {"StraightIn", "Level3"},  // as --scene starts it
};

void PrintTo(const StartRoute& r, std::ostream* os) { *os << r.label; }

class FailScreenRetry : public RealLevels, public ::testing::WithParamInterface<StartRoute> {
 protected:
  void start(const std::string& route) {
    if (route == "MenuFirstPlay" || route == "MenuLaterPlay") {
      engine->scenes.loadNow("Menu");
      frames(1);
      if (route == "MenuLaterPlay") Store::setInt("menufirsrtime", 2);
      ASSERT_TRUE(engine->callMethod("menubtns", "Play"));
    } else if (route == "LevelSelection" || route == "WinNext") {
      engine->scenes.loadNow(route == "WinNext" ? "Win" : "LevelSelection");
      frames(150);
      tap(route == "WinNext" ? "Next" : "Level4");
    } else if (route == "LoadingScreen") {
      Loading::levelName = "Level3";
      engine->scenes.loadNow("Loading");
    } else if (route == "PauseRetry") {
      enterLevel("Level1");
      engine->world.find("PauseOverlay")->getComponent<pausemenu>()->OnButtonClick("Retry");
    } else {
      enterLevel("Level3");
    }
    for (int i = 0; i < kLoadingFrames + 2 && !menubtns::levelNumberOf(engine->scenes.activeName()); ++i) frames(1);
    frames(3);  // through a reload asked for in the level, then the level's first frame
  }
  // Health used up in the level: the health bar loads "Fail"; its Retry then leads back.
  std::string failAndRetry() {
    game::playerHealthbar::Health = 0;
    frames(2);
    EXPECT_EQ(engine->scenes.activeName(), "Fail");
    frames(150);
    tap("Retry");
    frames(1);
    EXPECT_EQ(engine->scenes.activeName(), "Loading");
    frames(kLoadingFrames);
    return engine->scenes.activeName();
  }
};

TEST_P(FailScreenRetry, RetriesTheLevelThatWasFailed) {
  const StartRoute& r = GetParam();
  boot();
  Store::setInt("CurrentLevel", 2);  // no help overlay
  enterLevel("Level5");              // an earlier level, left for the menu
  engine->scenes.loadNow("Menu");
  frames(1);

  start(r.label);
  const std::string level = engine->scenes.activeName();
  if (r.level) {
    EXPECT_EQ(level, *r.level);
  }
  ASSERT_NE(menubtns::levelNumberOf(level), 0) << level;
  EXPECT_EQ(failAndRetry(), level);
  EXPECT_EQ(failAndRetry(), level) << "a retried level is the one played";
}

INSTANTIATE_TEST_SUITE_P(Routes, FailScreenRetry, ::testing::ValuesIn(kStartRoutes),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
