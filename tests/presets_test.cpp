// Driving presets: how "Controls" reads, how a level lays out its driving buttons and help line
// for it, what the car does with it, and the choice on the ControlSelection screen.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RunGame.h"
#include "SceneFixture.h"
#include "platform/controls/ControlSettings.h"
#include "platform/input/Input.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace zd;
using Preset = ControlSettings::Preset;

TEST(ControlSettingsText, ReadsThePresetAndItsWordsAndWritesThemBack) {
  const struct {
    const char* stored;
    Preset preset;
    bool left;
    const char* written;
  } cases[] = {
      {"", Preset::Buttons, false, "buttons"},  // a fresh store
      {"buttons", Preset::Buttons, false, "buttons"},
      {"auto", Preset::Auto, false, "auto"},
      {"tilt left-handed", Preset::Tilt, true, "tilt left-handed"},
      {"auto fullscreen", Preset::Auto, false, "auto"},                              // fullscreen is kept under its own key
      {"steering-wheel left-handed", Preset::Buttons, true, "buttons left-handed"},  // unknown preset
      {"  auto   hover  ", Preset::Auto, false, "auto"},                             // unknown word
      {"left-handed auto", Preset::Buttons, true, "buttons left-handed"},            // the preset comes first
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.stored);
    ControlSettings s = ControlSettings::parse(c.stored);
    EXPECT_EQ(s.preset, c.preset);
    EXPECT_EQ(s.leftHanded, c.left);
    EXPECT_EQ(s.text(), c.written);
  }
  EXPECT_EQ(ControlSettings::parse("tilt").shown(false), Preset::Buttons) << "no sensor: the buttons steer";
  EXPECT_EQ(ControlSettings::parse("tilt").shown(true), Preset::Tilt);
}

namespace {

class LevelPresets : public SceneFixture {
 protected:
  // The setting and the sensor must be in place before start(), because the level lays out its
  // buttons as it wakes. An empty string writes nothing, leaving the key out as in a fresh store.
  // The screen size matches the one given to screenRect below.
  void open(const std::string& controls, bool sensor) {
    makeEngineAt(ZDRIVE_CONTENT_DIR);
    engine->setScreenSize(1280, 720);
    if (!controls.empty()) Store::setString("Controls", controls);
    engine->input.setTiltSensor(sensor);
    engine->start("Level1");
    frames(2);
  }
  GameObject& ui(const std::string& path) { return named("Canvas/controls/" + path); }
  // Boards by calling the button's method directly, without walking there. A failed ASSERT leaves
  // only this helper, and the calling test goes on.
  void board() {
    ASSERT_TRUE(engine->callMethod("CarsActivate", "playerbike1btn"));
    frames(1);
  }
};

}  // namespace

TEST_F(LevelPresets, TheDrivingButtonsAndTheHelpFollowThePresetOnWake) {
  // Visibility and side are separate columns: with "auto left-handed" the gas button is hidden but
  // must still sit on the left.
  const struct {
    const char* stored;
    bool sensor;
    bool gas, steer, mirrored, autoGas, tiltSteer;
    const char* help;  // a part of the help overlay's driving line
  } cases[] = {
      {"", false, true, true, false, false, false, "hold GAS to drive"},
      {"auto", false, false, true, false, true, false, "drives itself"},
      {"tilt", true, true, false, false, false, true, "Tilt to steer"},
      {"tilt", false, true, true, false, false, false, "Steer with the arrows"},  // no sensor here
      {"buttons left-handed", false, true, true, true, false, false, "GAS on the left"},
      {"auto left-handed", false, false, true, true, true, false, "BRAKE on the left"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + (c.sensor ? " with a sensor" : ""));
    // A new engine for each row, so no layout carries over from the row before.
    open(c.stored, c.sensor);
    EXPECT_NE(named("HelpOverlay/HelpPanel/HelpDrive").getComponent<Text>()->text.find(c.help), std::string::npos)
        << named("HelpOverlay/HelpPanel/HelpDrive").getComponent<Text>()->text;
    board();
    // activeSelf reads the button's own switch, whatever its parents are set to.
    EXPECT_EQ(ui("Accelerate").activeSelf(), c.gas);
    EXPECT_TRUE(ui("Brake").activeSelf());
    EXPECT_EQ(ui("Left").activeSelf(), c.steer);
    EXPECT_EQ(ui("Right").activeSelf(), c.steer);
    // Mirrored, gas and brake sit on the left and the steering on the right.
    auto* gas = ui("Accelerate").getComponent<RectTransform>();
    auto* left = ui("Left").getComponent<RectTransform>();
    // 640 is the middle of the 1280-wide screen. Comparing with the expected flag checks both
    // directions, so an unmirrored layout must have gas on the right.
    EXPECT_EQ(gas->screenRect(1280, 720).centre().x < 640, c.mirrored);
    EXPECT_EQ(left->screenRect(1280, 720).centre().x > 640, c.mirrored);
    EXPECT_EQ(engine->input.autoGas(), c.autoGas);
    EXPECT_EQ(engine->input.tiltSteer(), c.tiltSteer);
  }
}

namespace {

// Level1 headless with `controls` stored: walks to car 1, boards it, then `then` (script lines).
GameRun driveLevel1(const std::string& controls, const std::string& then, double seconds) {
  auto dir = freshDir("preset");
  auto data = dir / "data";
  // The setting is written by a launch of its own into the data folder the game then uses. An
  // empty string skips this and leaves the default.
  if (!controls.empty()) {
    EXPECT_EQ(runGame({"progress", "set", "Controls", "string", controls, "--data-dir", data.string()}).exitCode, 0);
  }
  // The stick is held for two seconds to walk, and the button at 3 boards the car, so lines in
  // `then` should start after 3.1. The temporary stream closes at the end of this statement, which
  // gets the script onto disk before the game reads it.
  std::ofstream(dir / "s.txt") << "at 0.6 axis lefty -1\nat 2.6 axis lefty 0\nat 3 pad a down\nat 3.1 pad a up\n" << then;
  return runGame({"--headless", "--scene", "Level1", "--seconds", std::to_string(seconds), "--script", (dir / "s.txt").string(),
                  "--data-dir", data.string()});
}

// Needs a time at which the trace has a car sample, matched to a millionth of a second. Otherwise
// it records a failure and returns 0, so the caller's comparison still runs.
float carZ(const GameRun& r, double t) {
  for (auto& e : r.events("placement"))
    if (e["role"] == "player" && std::abs(e["t"].get<double>() - t) < 1e-6) return e["position"][2].get<float>();
  ADD_FAILURE() << "no car placement at " << t;
  return 0;
}

}  // namespace

TEST(PresetDrive, WithAutoGasABoardedCarDrivesOffWithNoGasPressedAndBrakesBack) {
  GameRun still = driveLevel1("", "", 6);
  GameRun auto_ = driveLevel1("auto", "", 6);
  // Boarding happens at 3 s, so measuring from 4 to 6 leaves out the walk and the switch to the
  // car.
  EXPECT_LT(std::abs(carZ(still, 6) - carZ(still, 4)), 0.2f) << "with the buttons the car waits for GAS";
  EXPECT_GT(carZ(auto_, 5), carZ(auto_, 3.5) + 2) << "forward, by itself";

  // Braking with the gas on by itself slows, then reverses.
  GameRun braked = driveLevel1("auto", "at 3.2 axis triggerleft 1\n", 6);
  // More than half a metre behind where it was at 3.5 s: a car that only braked to a stop would
  // not pass.
  EXPECT_LT(carZ(braked, 6), carZ(braked, 3.5) - 0.5);
}

TEST(PresetChoice, TheControlSelectionScreenStoresTheChoiceAndOffersTiltOnlyWithASensor) {
  // A fresh folder per run, so one choice cannot leak into the next. The exit code must be 0 even
  // when a tap finds no target.
  auto run = [](const std::string& lines) {
    auto dir = freshDir("choice");
    std::ofstream(dir / "s.txt") << lines;
    GameRun r = runGame({"--headless", "--scene", "ControlSelection", "--seconds", "1", "--script", (dir / "s.txt").string(),
                         "--data-dir", (dir / "d").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r;
  };
  // The last write wins, as two taps may store twice; an empty result means nothing was written.
  auto stored = [](const GameRun& r) {
    std::string v;
    for (auto& e : r.events("store_set"))
      if (e["key"] == "Controls") v = e["value"];
    return v;
  };
  // The left-handed choice adds to the preset tapped before it, while in the next run a second
  // preset replaces the first.
  EXPECT_EQ(stored(run("at 0.2 tap AutoChoice\nat 0.4 tap LeftHandedChoice\n")), "auto left-handed");
  EXPECT_EQ(stored(run("at 0.2 tap AutoChoice\nat 0.4 tap ButtonsChoice\n")), "buttons");

  GameRun noSensor = run("at 0.2 tap TiltChoice\n");
  EXPECT_EQ(stored(noSensor), "") << "no TILT to tap";
  // The tap on the missing button is reported by name in the error output.
  EXPECT_NE(noSensor.err.find("TiltChoice"), std::string::npos);
  // Even an angle of 0 makes the sensor present, and it comes before the tap so that the button is
  // there to hit.
  EXPECT_EQ(stored(run("at 0 tilt 0\nat 0.2 tap TiltChoice\n")), "tilt") << "a script that tilts has a sensor";
}
