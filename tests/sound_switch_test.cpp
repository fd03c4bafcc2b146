#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "game/screens/SoundOnOffCanvas.h"
#include "platform/audio/Audio.h"
#include "platform/core/Registry.h"
#include "platform/store/Store.h"

using namespace zd;
using game::SoundOnOffCanvas;

namespace {

class SoundSwitchTest : public SceneFixture {
 protected:
  void fresh(std::optional<int32_t> check, std::optional<std::string> sound) {
    makeEngineAt(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures");
    log.clear();
    writes.clear();
    if (check) Store::setInt("OneTimeSoundCheck", *check);
    if (sound) Store::setString("Sound", *sound);
    engine->store().setObserver([this](const std::string& key, const StoredValue& v) {
      writes.push_back(key + "=" +
                       (std::holds_alternative<int32_t>(v) ? std::to_string(std::get<int32_t>(v)) : std::get<std::string>(v)));
    });
    Audio::setListenerVolume(0.5f);  // neither state, so that every setting shows
  }
  SoundOnOffCanvas& wakeSwitch() {
    build(R"({ "objects": [ { "name": "On" }, { "name": "Off" },
      { "name": "Toggle", "components": [ { "type": "SoundOnOffCanvas", "fields": { "Musicoon": "On", "Musicoff": "Off" } } ] } ] })");
    return *named("Toggle").getComponent<SoundOnOffCanvas>();
  }
  bool onShown() { return named("On").activeSelf(); }
  bool offShown() { return named("Off").activeSelf(); }

  std::vector<std::string> writes;
};

}  // namespace

TEST_F(SoundSwitchTest, WakeForcesSoundOnOnceThenAppliesTheStoredState) {
  // A marker that is absent or 0 forces the sound on and is then stored as 1; the cases with 1 and
  // 7 keep the stored state. Only the exact text "On" counts as on, so "on" and a missing key both
  // give volume 0 and no write.
  struct Case {
    const char* name;
    std::optional<int32_t> check;
    std::optional<std::string> sound;
    std::vector<std::string> log, writes;
    float volume;
    bool onShown;
  } cases[] = {
      {"fresh store", {}, {}, {"SoundOn"}, {"Sound=On", "OneTimeSoundCheck=1"}, 1, true},
      {"off, never woken", 0, "Off", {"SoundOn"}, {"Sound=On", "OneTimeSoundCheck=1"}, 1, true},
      {"off", 1, "Off", {}, {}, 0, false},
      {"on", 1, "On", {}, {}, 1, true},
      {"lower-case on counts as off", 1, "on", {}, {}, 0, false},
      {"OFF", 1, "OFF", {}, {}, 0, false},
      {"no sound key", 1, {}, {}, {}, 0, false},
      {"any other marker value", 7, "Off", {}, {}, 0, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh(c.check, c.sound);
    wakeSwitch();
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(writes, c.writes);
    EXPECT_EQ(Audio::listenerVolume(), c.volume);
    EXPECT_EQ(onShown(), c.onShown);
    // Exactly one indicator may be visible, so the second is checked as the opposite of the first.
    EXPECT_EQ(offShown(), !c.onShown);
  }
}

// Starting from "OFF", which counts as off, the first press gives volume 1 and writes Sound=On,
// and the second gives 0 and writes Sound=Off.
TEST_F(SoundSwitchTest, EachPressFlipsAndStoresTheState) {
  struct Case {
    const char* stored;
    std::vector<std::string> log, writes;
    float volumeAfterFirst;
  } cases[] = {
      {"On", {"Off", "On"}, {"Sound=Off", "Sound=On"}, 0},
      {"Off", {"On", "Off"}, {"Sound=On", "Sound=Off"}, 1},
      {"OFF", {"On", "Off"}, {"Sound=On", "Sound=Off"}, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // The marker is already 1, so waking writes and logs nothing, and the lists hold the two
    // presses alone.
    fresh(1, c.stored);
    SoundOnOffCanvas& toggle = wakeSwitch();
    toggle.Musicon();
    EXPECT_EQ(Audio::listenerVolume(), c.volumeAfterFirst);
    EXPECT_EQ(onShown(), c.volumeAfterFirst == 1);
    EXPECT_EQ(offShown(), c.volumeAfterFirst == 0);
    toggle.Musicon();
    // The volume is either 0 or 1 here, so 1 minus the first result is the opposite state.
    EXPECT_EQ(Audio::listenerVolume(), 1 - c.volumeAfterFirst);
    EXPECT_EQ(onShown(), c.volumeAfterFirst == 0);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(writes, c.writes);
  }
}

TEST_F(SoundSwitchTest, MissingIndicatorStopsTheStepAtIt) {
  fresh(1, "On");
  build(R"({ "objects": [ { "name": "On" },
    { "name": "Toggle", "components": [ { "type": "SoundOnOffCanvas", "fields": { "Musicoon": "On" } } ] } ] })");
  EXPECT_EQ(Audio::listenerVolume(), 1);  // set before the missing indicator is needed
  // Hidden by hand, so that the last check would notice if the press showed it again.
  named("On").setActive(false);
  // The call still reports true although the step stops halfway: it tells that the method was
  // found and called, not that it finished.
  ASSERT_TRUE(engine->callMethod("SoundOnOffCanvas", "Musicon"));
  EXPECT_EQ(Audio::listenerVolume(), 0);
  EXPECT_TRUE(writes.empty());  // "Off" would have been written after the indicators
  EXPECT_FALSE(named("On").activeSelf());
}

TEST_F(SoundSwitchTest, MenusApplyTheStoredStateOnWake) {
  struct Case {
    const char* name;
    std::optional<std::string> sound;
    std::vector<std::string> writes;
    float volume;
  } cases[] = {
      {"no sound key", {}, {"Sound=On"}, 1}, {"on", "On", {}, 1},  {"off", "Off", {}, 0},
      {"lower-case on", "on", {}, 0},        {"empty", "", {}, 0},
  };
  for (const char* menu : {"menuanim", "Newmenuanim"}) {
    for (auto& c : cases) {
      SCOPED_TRACE(std::string(menu) + ", " + c.name);
      fresh(std::nullopt, c.sound);
      GameObject& o = object("Menu");
      o.attach(Registry::get().find(menu)->create());  // wakes it; its first frame never comes
      EXPECT_EQ(writes, c.writes);
      EXPECT_EQ(Audio::listenerVolume(), c.volume);
      EXPECT_FALSE(Store::hasKey("OneTimeSoundCheck"));
      EXPECT_TRUE(log.empty());
    }
  }
}
