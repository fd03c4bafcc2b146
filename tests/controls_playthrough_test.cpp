// Play-throughs with a pad, the keys and a player who looks away: the real binary and content,
// headless, driven by the script verbs pad, axis, focus and background.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "RunGame.h"

namespace {

struct Played {
  GameRun run;
  std::filesystem::path data;
};

// Runs `script` (its lines as written) headless from `scene` for `seconds`, on a fresh store
// unless `data` names one; extra `progress set` commands first.
Played play(const std::string& scene, double seconds, const std::string& script,
            const std::vector<std::vector<std::string>>& presets = {}) {
  auto dir = freshDir("controls");
  auto file = dir / "script.txt";
  std::ofstream(file) << script;
  auto data = dir / "data";
  for (auto preset : presets) {
    preset.insert(preset.begin(), {"progress", "set"});
    preset.insert(preset.end(), {"--data-dir", data.string()});
    EXPECT_EQ(runGame(preset).exitCode, 0);
  }
  GameRun r = runGame({"--headless", "--scene", scene, "--seconds", std::to_string(seconds), "--script", file.string(),
                       "--data-dir", data.string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return {std::move(r), data};
}

// The last `value` an object's `active` events gave it by time t; -1 when none.
int activeAt(const GameRun& r, const std::string& object, double t) {
  int v = -1;
  for (auto& e : r.events("active"))
    if (e["object"] == object && e["t"].get<double>() <= t + 1e-9) v = e["value"].get<bool>();
  return v;
}

double timeScaleAt(const GameRun& r, double t) {
  double v = 1;
  for (auto& e : r.events("time_scale"))
    if (e["t"].get<double>() <= t + 1e-9) v = e["value"].get<double>();
  return v;
}

// Where the placement trace had the object with `role` at time t.
std::vector<float> placedAt(const GameRun& r, const std::string& role, double t) {
  for (auto& e : r.events("placement"))
    if (e["role"] == role && std::abs(e["t"].get<double>() - t) < 1e-6) return e["position"].get<std::vector<float>>();
  return {};
}

}  // namespace

TEST(ControlsPlaythrough, APressesPlayAndTheAdsCloseOnTheWayIntoLevel1) {
  Played p = play("Boot", 9,
                  "at 3 pad a down\n"
                  "at 3.1 pad a up\n"  // Play has the focus
                  "at 3.5 pad a down\n"
                  "at 3.6 pad a up\n");  // the interstitial's close has it now
  EXPECT_EQ(p.run.scenes(), (std::vector<std::string>{"Boot", "Menu", "Loading", "Level1"}));
  EXPECT_EQ(p.run.events("ad_close").size(), 1u);
  EXPECT_TRUE(p.run.events("open_address").empty()) << "A never opens the store page";
}

TEST(ControlsPlaythrough, TheStickWalksAPressesDriveTheTriggerDrivesAndStartPauses) {
  Played p = play("Level1", 9,
                  "at 0.6 axis lefty -1\n"  // stick up: to the garage, as the on-screen stick would
                  "at 2.6 axis lefty 0\n"
                  "at 3 pad a down\n"  // DRIVE is up and has the focus
                  "at 3.1 pad a up\n"
                  "at 3.5 axis triggerright 1\n"
                  "at 7 pad start down\n"
                  "at 7.1 pad start up\n"
                  "at 8 pad a down\n"  // the pause overlay: Resume has the focus
                  "at 8.1 pad a up\n");
  std::vector<float> start = placedAt(p.run, "character", 0.5), walked = placedAt(p.run, "character", 2.5);
  ASSERT_EQ(start.size(), 3u);
  ASSERT_EQ(walked.size(), 3u);
  EXPECT_GT(std::abs(walked[2] - start[2]), 1.0f) << "the character walked";
  EXPECT_EQ(activeAt(p.run, "Playcar1", 3.2), 1) << "boarded car 1";
  std::vector<float> rolling = placedAt(p.run, "player", 4), driven = placedAt(p.run, "player", 7);
  ASSERT_EQ(driven.size(), 3u);
  EXPECT_GT(std::abs(driven[2] - rolling[2]) + std::abs(driven[0] - rolling[0]), 5.0f) << "the car drove";
  EXPECT_EQ(timeScaleAt(p.run, 7.5), 0);
  EXPECT_EQ(activeAt(p.run, "PauseOverlay/ResumeMenu", 7.5), 1);
  EXPECT_EQ(timeScaleAt(p.run, 8.5), 1);
  EXPECT_EQ(activeAt(p.run, "PauseOverlay/ResumeMenu", 8.5), 0);
}

// While the d-pad walks, Y takes the pad up to the buttons around the game ("+" first, the
// pause button beside it) and Y or B hands it back. From boot, so the pause button finds the
// ads it shows.
TEST(ControlsPlaythrough, YTakesThePadUpToTheButtonsAroundTheGameAndBack) {
  Played p = play("Boot", 14,
                  "at 3 pad a down\n"  // Play
                  "at 3.1 pad a up\n"
                  "at 3.5 pad a down\n"  // the interstitial's close; Level1 at 5.6
                  "at 3.6 pad a up\n"
                  "at 6.5 pad y down\n"
                  "at 6.6 pad y up\n"       // the "+" has the focus
                  "at 6.8 pad dpup down\n"  // moves the focus (there is nothing above), walks nobody
                  "at 8.7 pad dpup up\n"
                  "at 8.8 pad b down\n"  // back to the game, and no pause
                  "at 8.9 pad b up\n"
                  "at 9.1 pad dpup down\n"  // the d-pad walks again
                  "at 10.4 pad dpup up\n"
                  "at 10.6 pad y down\n"
                  "at 10.7 pad y up\n"
                  "at 10.8 pad dpright down\n"  // the pause button
                  "at 10.9 pad dpright up\n"
                  "at 11 pad a down\n"  // pauses, and an interstitial shows
                  "at 11.1 pad a up\n"
                  "at 11.6 pad a down\n"  // its close
                  "at 11.7 pad a up\n"
                  "at 12.2 pad a down\n"  // Resume, the pause overlay's own focus
                  "at 12.3 pad a up\n"
                  "at 12.8 pad y down\n"
                  "at 12.9 pad y up\n"
                  "at 13 pad a down\n"  // "+": the top-up popup
                  "at 13.1 pad a up\n");
  ASSERT_EQ(p.run.scenes(), (std::vector<std::string>{"Boot", "Menu", "Loading", "Level1"}));
  std::vector<float> held = placedAt(p.run, "character", 7), stillHeld = placedAt(p.run, "character", 8.5);
  std::vector<float> before = placedAt(p.run, "character", 9), walked = placedAt(p.run, "character", 10.5);
  ASSERT_EQ(held.size(), 3u);
  ASSERT_EQ(walked.size(), 3u);
  EXPECT_EQ(held, stillHeld) << "the d-pad moved the focus, not the character";
  EXPECT_GT(std::abs(walked[2] - before[2]) + std::abs(walked[0] - before[0]), 1.0f) << "the d-pad walks again";
  EXPECT_EQ(timeScaleAt(p.run, 10.5), 1) << "B left the buttons without pausing";
  EXPECT_EQ(timeScaleAt(p.run, 11.3), 0) << "the pause button was pressed";
  EXPECT_EQ(activeAt(p.run, "PauseOverlay/ResumeMenu", 11.3), 1);
  EXPECT_EQ(p.run.events("ad_close").size(), 2u);
  EXPECT_EQ(timeScaleAt(p.run, 12.5), 1) << "resumed";
  EXPECT_NE(activeAt(p.run, "TopUpPopup", 12.9), 1);
  EXPECT_EQ(activeAt(p.run, "TopUpPopup", 13.5), 1) << "the top-up popup, reached from the pad";
  EXPECT_TRUE(p.run.events("missing_reference").empty());
}

// The pause button shows an interstitial over the pause overlay. Start there is the escape key:
// it closes the ad card and leaves the level paused beneath it.
TEST(ControlsPlaythrough, StartUnderTheAdCardClosesItAndTheLevelStaysPaused) {
  Played p = play("Boot", 9,
                  "at 3 pad a down\n"
                  "at 3.1 pad a up\n"
                  "at 3.5 pad a down\n"
                  "at 3.6 pad a up\n"
                  "at 7 tap Pause\n"
                  "at 7.5 pad start down\n"
                  "at 7.6 pad start up\n");
  ASSERT_EQ(p.run.events("ad_display").size(), 2u) << "the way in and the pause button";
  EXPECT_EQ(p.run.events("ad_close").size(), 2u) << "Start closed the card";
  EXPECT_EQ(timeScaleAt(p.run, 9), 0);
  EXPECT_EQ(activeAt(p.run, "PauseOverlay/ResumeMenu", 9), 1) << "the pause overlay is still up";
}

TEST(ControlsPlaythrough, LookingAwayPausesALevelOnceAndNeverTheMenu) {
  const struct {
    const char* scene;
    const char* away;
    const char* back;
    bool pauses;
  } cases[] = {
      {"Level1", "focus lost", "focus gained", true},
      {"Level1", "background enter", "background leave", true},
      {"Menu", "focus lost", "focus gained", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + ": " + c.away);
    Played p = play(c.scene, 3, std::string("at 1 ") + c.away + "\nat 1.5 " + c.away + "\nat 2 " + c.back + "\n");
    auto away = p.run.events("away");
    ASSERT_EQ(away.size(), 2u) << "away once, back once";
    EXPECT_EQ(away[0]["value"], true);
    EXPECT_EQ(away[1]["value"], false);
    if (c.pauses) {
      EXPECT_EQ(timeScaleAt(p.run, 1), 0);
      EXPECT_EQ(activeAt(p.run, "PauseOverlay/ResumeMenu", 1), 1);
      EXPECT_EQ(timeScaleAt(p.run, 3), 0) << "coming back finds the level paused";
      EXPECT_EQ(p.run.events("time_scale").size(), 1u);
    } else {
      EXPECT_TRUE(p.run.events("time_scale").empty());
    }
  }
}

TEST(ControlsPlaythrough, LookingAwayFromAPausedLevelLeavesItPaused) {
  Played p = play("Level1", 2, "at 0.5 key escape\nat 1 focus lost\n");
  EXPECT_EQ(timeScaleAt(p.run, 2), 0) << "the escape key's pause is not undone by a second one";
  EXPECT_EQ(p.run.events("time_scale").size(), 1u);
}

TEST(ControlsPlaythrough, BadDeviceLinesAreScriptErrors) {
  const char* bad[] = {"at 1 pad z down",   "at 1 pad a sideways", "at 1 axis leftx 2", "at 1 axis triggerleft -0.5",
                       "at 1 axis wheel 0", "at 1 tilt 1.5",       "at 1 focus maybe",  "at 1 background soon"};
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    auto dir = freshDir("badverb");
    std::ofstream(dir / "s.txt") << line << "\n";
    GameRun r =
        runGame({"--headless", "--seconds", "0", "--script", (dir / "s.txt").string(), "--data-dir", (dir / "d").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("s.txt:1:"), std::string::npos) << r.err;
  }
}
