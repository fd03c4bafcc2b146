// Watching a run from inside the game: the result screens' Replay re-simulates the run just
// played on a second engine and comes back to the screen as it was, with nothing stored; the
// watch controls keep the re-simulation exact at every speed; a link's run offers its ghost.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "GameFlowFixture.h"
#include "RunGame.h"
#include "game/flow/GameConfigs.h"
#include "game/flow/Loading.h"
#include "game/level/CoinCollection.h"
#include "game/level/GhostRace.h"
#include "game/state/LevelFinish.h"
#include "platform/app/WatchControls.h"
#include "platform/app/WatchSession.h"
#include "platform/core/Random.h"
#include "platform/store/Store.h"
#include "platform/text/Strings.h"
#include "platform/ui/Text.h"

using namespace zd;
using Ending = WatchSession::Ending;

namespace {

std::string script(const std::string& name) { return (std::filesystem::path(ZDRIVE_TEST_DIR) / "scripts" / name).string(); }

// What a result screen shows and what the game keeps: every active text, every stored value,
// the level's best and the finish just settled.
struct Shown {
  std::map<std::string, std::string> texts;
  std::vector<StoredEntry> stored;
  std::optional<LevelBest> best;
  bool newBest = false;
  int32_t coins = -1;
  const void* counter = nullptr;  // the level's own coin counter, not the watch's
  bool operator==(const Shown&) const = default;
};

class Watching : public GameFlowFixture {
 protected:
  // The real levels, in a copy of their own: the fixture's traces go beside them.
  static inline std::filesystem::path levels;
  static void SetUpTestSuite() {
    GameFlowFixture::SetUpTestSuite();
    levels = freshDir("watch-content");
    std::filesystem::copy(ZDRIVE_CONTENT_DIR, levels, std::filesystem::copy_options::recursive);
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(levels);
    GameFlowFixture::TearDownTestSuite();
  }

  void SetUp() override {
    startEngine(levels);
    engine->setScreenSize(1280, 720);
    game::LevelFinish::forget();
    game::CoinCollection::Instance.reset();
  }
  void TearDown() override {
    watch.reset();
    Strings::use(ZDRIVE_CONTENT_DIR, "en");
    game::CoinCollection::Instance.reset();
    GameFlowFixture::TearDown();
  }

  // Level1 walked into for a few seconds (the stick held up), then `screen` loads, or the level
  // stops under its own fail panel ("Levelfail", as a fail zone does): the run ends.
  void playThenShow(const std::string& screen) {
    boot();
    engine->scenes.loadNow("Level1");
    frames(60);
    engine->input.keyDown(Key::Up);
    frames(150);
    engine->input.keyUp(Key::Up);
    frames(30);
    if (screen == "Levelfail")
      ASSERT_TRUE(engine->callMethod("Failtag", "stopLevel"));
    else
      engine->scenes.loadNow(screen);
    frames(150);  // the entrance is over, the coins counted up
    ASSERT_FALSE(engine->runs.recording());
    ASSERT_EQ(engine->runs.current().level, "Level1");
  }

  Shown shown() const {
    Shown s;
    for (auto& o : engine->world.objects())
      if (o->activeInHierarchy())
        if (auto* t = o->getComponent<Text>()) s.texts[o->path()] = t->text;
    s.stored = engine->store().entries();
    s.best = engine->store().best("Level1");
    if (auto& latest = game::LevelFinish::latest()) s.newBest = latest->newBest;
    if (game::CoinCollection::Instance) s.coins = game::CoinCollection::Instance->Count;
    s.counter = game::CoinCollection::Instance.get();
    return s;
  }

  void open(WatchSession::From from, bool exact = true) {
    watch = std::make_unique<WatchSession>(*engine, engine->runs.current(), from, exact);
  }
  // Drawn frames until the run is over, with `controls` (name → drawn frame) tapped on the way.
  void watchToEnd(const std::map<int, std::string>& controls = {}) {
    for (int drawn = 0; drawn < 5000 && !watch->finished(); ++drawn) {
      auto it = controls.find(drawn);
      watch->frame([&](Engine&) {
        if (it != controls.end()) tapControl(it->second);
      });
    }
    ASSERT_TRUE(watch->finished());
  }
  // A live tap, as the window's finger or a script's tap reaches the watch.
  void tapControl(const std::string& name) {
    Engine& e = watch->engine();
    GameObject* o = e.pointers.findUiObject(name);
    ASSERT_NE(o, nullptr) << "no watch control " << name;
    const Vec2 p = e.pointers.rectOf(*o).centre();
    e.pointers.pointerDown(7, p);
    e.pointers.pointerUp(7, p);
  }
  std::string lineShown() {
    GameObject* o = watch->engine().world.find("WatchLine");
    return o && o->activeInHierarchy() ? o->getComponent<Text>()->text : "";
  }
  // The session goes as the runners let it go, and what its ending asks for happens, once the
  // game is past its boot scene.
  void closeWatch() {
    const Ending ending = watch->ending();
    const zd::Run run = watch->run();
    watch.reset();
    for (int i = 0; i < 600 && !WatchSession::carryOut(ending, *engine, run); ++i) GameFlowFixture::frames(1);
  }

  std::unique_ptr<WatchSession> watch;
};

}  // namespace

// Replay on Win, on Fail and on the level's own fail panel: the run comes back bit for bit, and
// Back shows the screen exactly as it was, nothing stored, every process-wide value and facade
// the game's own again.
TEST_F(Watching, ReplayComesBackToTheResultScreenAsItWas) {
  Strings::use(levels, "de");  // a player's own language, which the watch's empty store lacks
  for (const std::string screen : {"Win", "Fail", "Levelfail"}) {
    SCOPED_TRACE(screen);
    const std::string scene = screen == "Levelfail" ? "Level1" : screen;
    playThenShow(screen);
    const Shown before = shown();
    Random::range(0, 100);  // the game drew on after the level, as a menu's pick would
    const auto random = Random::save();
    GameObject* boot = game::GameConfigs::mee.valid() ? &game::GameConfigs::mee->gameObject() : nullptr;
    tap("Replay");
    std::optional<zd::Run> wanted = engine->takeWatchRequest();
    ASSERT_TRUE(wanted);
    watch = std::make_unique<WatchSession>(*engine, std::move(*wanted), WatchSession::From::Screen, true);
    EXPECT_EQ(&Engine::current(), &watch->engine());
    watchToEnd();
    EXPECT_TRUE(watch->player()->reproduced()) << "first difference at frame " << watch->player()->firstDifference().value_or(0);
    EXPECT_EQ(watch->player()->checkpointsMet(), watch->run().checkpoints.size());
    EXPECT_GE(watch->run().checkpoints.size(), 3u);
    EXPECT_EQ(lineShown(), Strings::text(WatchControls::Labels::ended));
    tapControl("Back");
    EXPECT_EQ(watch->ending(), Ending::Back);
    closeWatch();

    EXPECT_EQ(&Engine::current(), engine.get());
    EXPECT_EQ(&World::current(), &engine->world);
    EXPECT_EQ(&Time::clock(), &engine->clock);
    EXPECT_EQ(&PointerRouter::current(), &engine->pointers);
    EXPECT_EQ(Random::save().draws, random.draws);
    EXPECT_TRUE(Random::save().numbers == random.numbers);
    EXPECT_EQ(game::GameConfigs::mee.valid() ? &game::GameConfigs::mee->gameObject() : nullptr, boot);
    EXPECT_TRUE(before == shown()) << "the screen or the store changed";
    EXPECT_EQ(engine->scenes.activeName(), scene);
    frames(30);  // the screen goes on as before, its labels in the player's language
    EXPECT_EQ(engine->scenes.activeName(), scene);
    EXPECT_EQ(Strings::language(), "de");
    EXPECT_TRUE(before.texts == shown().texts);
  }
}

// Every speed and a pause on the way: each recorded frame still runs with its own time step,
// so the re-simulation stays exact; half speed takes two drawn frames a recorded one.
TEST_F(Watching, EverySpeedAndAPauseKeepTheReSimulationExact) {
  playThenShow("Fail");
  const uint32_t frames = engine->runs.current().frameCount();
  struct Case {
    int speedTaps;  // from x1: 1 is x2, 2 is x4, 3 is x0.5
    float speed;
    uint32_t drawnAtLeast, drawnAtMost;
  };
  for (const Case c : {Case{0, 1, frames, frames + 40}, Case{1, 2, frames / 2, frames / 2 + 40},
                       Case{2, 4, frames / 4, frames / 4 + 40}, Case{3, 0.5f, frames * 2, frames * 2 + 40}}) {
    SCOPED_TRACE(c.speed);
    open(WatchSession::From::Screen);
    std::map<int, std::string> controls;
    for (int i = 0; i < c.speedTaps; ++i) controls[i] = "Speed";
    controls[20] = "Pause";  // twenty drawn frames of nothing
    controls[40] = "Pause";
    uint32_t drawn = 0;
    for (; drawn < 5000 && !watch->finished(); ++drawn) {
      auto it = controls.find(int(drawn));
      watch->frame([&](Engine&) {
        if (it != controls.end()) tapControl(it->second);
      });
    }
    EXPECT_EQ(watch->speed(), c.speed);
    EXPECT_FALSE(watch->paused());
    EXPECT_GE(drawn, c.drawnAtLeast);
    EXPECT_LE(drawn, c.drawnAtMost);
    EXPECT_TRUE(watch->player()->reproduced());
    watch.reset();
  }
  const auto speeds = trace("watch_speed");
  ASSERT_EQ(speeds.size(), 6u);
  EXPECT_EQ(speeds.back()["value"], 0.5);
  EXPECT_EQ(trace("watch_pause").size(), 8u);
}

// A link's run: Back stops it and offers the race (and the menu) instead of leaving.
TEST_F(Watching, ALinksBackOffersTheRaceAndTheMenu) {
  playThenShow("Fail");
  open(WatchSession::From::Link);
  for (int i = 0; i < 30; ++i) watch->frame({});
  EXPECT_FALSE(watch->finished());
  tapControl("Back");
  EXPECT_EQ(watch->ending(), Ending::None);
  EXPECT_EQ(lineShown(), Strings::text(WatchControls::Labels::ended));
  EXPECT_EQ(watch->engine().pointers.findUiObject("Pause"), nullptr) << "the offer has its own ways out";
  const uint32_t stoppedAt = watch->player()->frame();
  watch->frame({});
  EXPECT_EQ(watch->player()->frame(), stoppedAt) << "the run stopped at Back";
  tapControl("Menu");
  EXPECT_EQ(watch->ending(), Ending::Menu);
  closeWatch();
  EXPECT_EQ(engine->scenes.activeName(), "Fail");
  const auto ends = trace("watch_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["reproduced"], false);
  EXPECT_EQ(trace("watch_close").at(0)["to"], "menu");
}

// A run from other content cannot be re-simulated: one line says so, no watch, and racing it
// loads its level on the player's own engine with the run's track as the ghost.
TEST_F(Watching, AForeignRunOffersOnlyItsGhostAndTheRaceLoadsTheLevelWithIt) {
  playThenShow("Fail");
  const zd::Run run = engine->runs.current();
  ASSERT_GE(run.ghost.samples().size(), 10u);
  // As a window opens a link: the game starts at its boot scene with the watch over it.
  startEngine(levels);
  engine->setScreenSize(1280, 720);
  engine->start("Boot");
  watch = std::make_unique<WatchSession>(*engine, run, WatchSession::From::Link, false);
  EXPECT_EQ(watch->player(), nullptr);
  EXPECT_EQ(lineShown(), Strings::text(WatchControls::Labels::ghostOnly));
  EXPECT_EQ(watch->engine().pointers.findUiObject("Pause"), nullptr);
  watch->frame({});
  tapControl("Race");
  EXPECT_EQ(watch->ending(), Ending::Race);
  closeWatch();
  for (int i = 0; i < 600 && engine->scenes.activeName() != "Level1"; ++i) GameFlowFixture::frames(1);
  ASSERT_EQ(engine->scenes.activeName(), "Level1");
  GameFlowFixture::frames(2);
  game::GhostRace* race = engine->module<game::GhostRace>();
  ASSERT_NE(race->ghost(), nullptr) << "the watched run's ghost races";
  EXPECT_TRUE(engine->runs.recording()) << "a race is a run of the player's own";
  GameFlowFixture::frames(300);
  EXPECT_EQ(engine->scenes.activeName(), "Level1") << "the boot scene's own way on to the menu is gone";
}

// Before any level, the screens say there is nothing to watch.
TEST_F(Watching, WithoutARunReplaySaysThereIsNone) {
  for (const char* screen : {"Win", "Fail"}) {
    engine->scenes.loadNow(screen);
    frames(90);
    tap("Replay");
    EXPECT_FALSE(engine->takeWatchRequest()) << screen;
    EXPECT_EQ(engine->world.find("ShareStatus")->getComponent<Text>()->text, Strings::text("share.no_run")) << screen;
  }
}

// Headless, by the script's taps: Level1 won by the autopilot, Replay, x2, a pause, x4, to the
// end with every checkpoint, Back; nothing stored meanwhile and the Win screen stays.
TEST(WatchRun, AScriptWatchesTheWonRunAndComesBack) {
  auto data = freshDir("watch");
  GameRun run = runGame({"--headless", "--seconds", "56", "--script", script("watch_win.txt"), "--data-dir", data.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  size_t start = 0, close = 0;
  for (size_t i = 0; i < run.trace.size(); ++i) {
    if (run.trace[i]["event"] == "watch_start") start = i;
    if (run.trace[i]["event"] == "watch_close") close = i;
  }
  ASSERT_GT(start, 0u);
  ASSERT_GT(close, start);
  for (size_t i = start; i < close; ++i) EXPECT_NE(run.trace[i]["event"], "store_set") << run.trace[i].dump();
  const auto ends = run.events("watch_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["reproduced"], true);
  EXPECT_EQ(ends[0]["frames"], ends[0]["of"]);
  EXPECT_GE(ends[0]["checkpoints"].get<int>(), 30);
  EXPECT_EQ(run.events("watch_close")[0]["to"], "back");
  EXPECT_EQ(run.scenes().back(), "Win");
  std::vector<float> speeds;
  for (auto& e : run.events("watch_speed")) speeds.push_back(e["value"]);
  EXPECT_EQ(speeds, (std::vector<float>{2, 4}));
  std::filesystem::remove_all(data);
}
