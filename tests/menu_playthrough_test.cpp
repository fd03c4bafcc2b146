// Play-throughs of the menu side of the game: the real binary, the real content, a headless
// input script, and assertions on the trace it writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TraceEvents.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct GameRun {
  // Stays -1 unless play finds that the command ended normally, so a run killed by a signal cannot
  // pass for a clean exit.
  int exitCode = -1;
  std::vector<json> trace;
  std::string log;  // the game's log lines (stdout)

  std::vector<json> events(const std::string& name) const { return trace_events::only(trace, name); }
  std::vector<json> stores(const std::string& key) const {
    std::vector<json> out;
    for (auto& e : events("store_set"))
      if (e["key"] == key) out.push_back(e);
    return out;
  }
  std::vector<std::string> scenes() const {
    std::vector<std::string> out;
    for (auto& e : events("scene_loaded")) out.push_back(e["scene"]);
    return out;
  }
};

class MenuPlaythrough : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep test processes running side by side out of each other's
    // files.
    dir_ = fs::temp_directory_path() / ("zdrive_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    // Process ids are reused, so a directory left by an aborted run could have the same name, and
    // its stored data would spoil a first-run test.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the game headless from `scene`, with the player's data in dataDir() (kept between runs).
  GameRun play(const std::string& scene, double seconds, const std::optional<std::string>& script = {}) {
    fs::path trace = dir_ / "trace.jsonl", out = dir_ / "out.txt";
    std::string cmd = std::string("\"") + ZDRIVE_BINARY + "\" --headless --scene " + scene + " --seconds " +
                      std::to_string(seconds) + " --trace \"" + trace.string() + "\" --data-dir \"" + dataDir().string() + "\"";
    if (script) cmd += " --script \"" + (fs::path(ZDRIVE_TEST_DIR) / "scripts" / *script).string() + "\"";
    cmd += " > \"" + out.string() + "\" 2> \"" + (dir_ / "err.txt").string() + "\"";
    GameRun r;
    int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) r.trace.push_back(json::parse(line));
    std::ifstream o(out);
    for (std::string line; std::getline(o, line);) r.log += line + "\n";
    return r;
  }
  fs::path dataDir() const { return dir_ / "data"; }

  // Every run must also be free of broken references in the content.
  static void expectClean(const GameRun& r) {
    EXPECT_EQ(r.exitCode, 0);
    // The message is built only when the check fails, and then the list has at least one entry, so
    // front() is valid.
    EXPECT_TRUE(r.events("missing_reference").empty()) << r.events("missing_reference").front().dump();
  }

 private:
  fs::path dir_;
};

// The placement an object has in a scene file, by its path.
json restingPlace(const std::string& sceneName, const std::string& path) {
  // Walks down the scene file one path part at a time: list is the set of siblings to search,
  // found the object matched last.
  std::ifstream in(fs::path(ZDRIVE_CONTENT_DIR) / "scenes" / (sceneName + ".json"));
  json scene = json::parse(in);
  const json* list = &scene["objects"];
  const json* found = nullptr;
  size_t start = 0;
  while (start <= path.size()) {
    // find gives npos after the last slash, and min turns that into the end of the path. For
    // "Canvas/Title" the parts are [0,6) and [7,12); start then becomes 13 and the loop ends.
    size_t slash = std::min(path.find('/', start), path.size());
    std::string part = path.substr(start, slash - start);
    found = nullptr;
    for (auto& o : *list)
      if (o["name"] == part) found = &o;
    // nullptr converts to a JSON null, which the caller tests with is_null before reading the
    // position.
    if (!found) return nullptr;
    if (found->contains("children")) list = &(*found)["children"];
    start = slash + 1;
  }
  return *found;
}

// Brings both sides to float before an exact comparison. Read as doubles, the decimal in the scene
// file and the one in the trace could differ in digits a float does not keep.
float asFloat(const json& j) { return j.get<float>(); }

}  // namespace

TEST_F(MenuPlaythrough, FirstRunWritesTheStartingTotalAndSoundAndEveryElementEndsInPlace) {
  GameRun r = play("Menu", 8);
  expectClean(r);
  // The data directory is empty at this point, so the run has to write its defaults itself, and
  // each exactly once.
  auto totals = r.stores("TotalCoins");
  ASSERT_EQ(totals.size(), 1u);
  EXPECT_EQ(totals[0]["value"], 2000);
  auto sound = r.stores("Sound");
  ASSERT_EQ(sound.size(), 1u);
  EXPECT_EQ(sound[0]["value"], "On");
  ASSERT_FALSE(r.events("listener_volume").empty());
  EXPECT_EQ(r.events("listener_volume").back()["value"], 1.0);

  auto requests = r.events("tween"), ends = r.events("tween_end");
  ASSERT_EQ(requests.size(), 5u);
  // With as many ends as requests and one end looked up for each path, a tween that never finished
  // would show up here or in the search below.
  ASSERT_EQ(ends.size(), requests.size());
  for (auto& req : requests) {
    std::string path = req["object"];
    SCOPED_TRACE(path);
    auto end = std::find_if(ends.begin(), ends.end(), [&](const json& e) { return e["object"] == path; });
    ASSERT_NE(end, ends.end());
    // Exactly on the placement of the scene file, in the first frame after delay + time.
    json place = restingPlace("Menu", path);
    ASSERT_FALSE(place.is_null());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(asFloat((*end)["localPosition"][i]), asFloat(place["position"][i]));
    // A request at 0.5 s with a delay of 1 s and a time of 0.5 s is due at 2.0 s, so its end must
    // be traced from 2.0 s up to, but not including, 2.0167 s. The 1e-6 absorbs rounding in the
    // sum.
    double due = req["t"].get<double>() + req["delay"].get<double>() + req["time"].get<double>();
    EXPECT_GE((*end)["t"].get<double>(), due - 1e-6);
    EXPECT_LT((*end)["t"].get<double>(), due + 1.0 / 60);
  }
}

TEST_F(MenuPlaythrough, CarouselSlidesAndSelectsTheFirstCharacter) {
  GameRun r = play("Menu", 15, "menu_carousel.txt");
  expectClean(r);
  const std::string strip = "Canvas/CharactersPanel/Card/Carousel/Bikes";
  std::vector<float> requested, ended;
  for (auto& e : r.events("tween"))
    if (e["object"] == strip) requested.push_back(e["x"]);
  for (auto& e : r.events("tween_end"))
    if (e["object"] == strip) ended.push_back(e["localPosition"][0]);
  EXPECT_EQ(requested, (std::vector<float>{-1, -2, -1, 0}));  // right, right, left, left
  EXPECT_EQ(ended, requested);                                // each slide ends exactly on its item

  // The tap on the second character, not owned, changed nothing; the first one was chosen.
  auto chosen = r.events("character_selected");
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0]["character"], 1);
  EXPECT_GE(chosen[0]["t"].get<double>(), 11.5);
  EXPECT_TRUE(r.stores("BikeBuy1").empty());
  EXPECT_EQ(r.scenes(), (std::vector<std::string>{"Menu", "Loading", "LevelSelection"}));
}

TEST_F(MenuPlaythrough, BuyingTheSecondCharacterLetsItBeSelected) {
  GameRun r = play("Menu", 10, "menu_buy_character.txt");
  expectClean(r);
  auto totals = r.stores("TotalCoins");
  // The first write is the starting total of a fresh player and the second is the purchase,
  // leaving 500.
  ASSERT_EQ(totals.size(), 2u);
  EXPECT_EQ(totals[1]["value"], 2000 - 1500);
  auto owned = r.stores("BikeBuy1");
  ASSERT_EQ(owned.size(), 1u);
  EXPECT_EQ(owned[0]["value"], 1);
  auto chosen = r.events("character_selected");
  ASSERT_EQ(chosen.size(), 1u);  // the tap before buying did nothing
  EXPECT_EQ(chosen[0]["character"], 2);
  // Event times prove the order: the selection must come after ownership was stored, not from the
  // earlier tap.
  EXPECT_GT(chosen[0]["t"].get<double>(), owned[0]["t"].get<double>());
  EXPECT_EQ(r.scenes(), (std::vector<std::string>{"Menu", "Loading", "LevelSelection"}));
}

TEST_F(MenuPlaythrough, SoundSwitchedOffStaysOffOnTheNextStart) {
  GameRun first = play("Menu", 8, "menu_sound_off.txt");
  expectClean(first);
  EXPECT_EQ(first.log, "SoundOn\nOff\n");
  EXPECT_EQ(first.stores("Sound").back()["value"], "Off");
  EXPECT_EQ(first.events("listener_volume").back()["value"], 0.0);

  // No script this time. The setting can only come from the data directory that the first run left
  // behind.
  GameRun next = play("Menu", 1);
  expectClean(next);
  // A stored value must be read and kept; writing the default again would show up here as a store
  // event.
  EXPECT_TRUE(next.stores("Sound").empty());
  auto volumes = next.events("listener_volume");
  ASSERT_FALSE(volumes.empty());
  // Checks every volume set, not just the last, so that the sound may not come on for a moment
  // before the stored setting is applied.
  for (auto& v : volumes) EXPECT_EQ(v["value"], 0.0);
}

TEST_F(MenuPlaythrough, QuickPickRespectsTheLocksAndLeadsToControlSelection) {
  GameRun r = play("Menu", 7, "menu_quick_pick.txt");
  expectClean(r);
  EXPECT_EQ(r.log.find("charecter2"), std::string::npos);  // its tile lies under Lock2
  auto unlocked = r.stores("TotalCharectersUnlocked");
  ASSERT_EQ(unlocked.size(), 1u);
  EXPECT_EQ(unlocked[0]["value"], 1);
  auto chosen = r.events("character_selected");
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0]["character"], 1);
  EXPECT_EQ(r.scenes(), (std::vector<std::string>{"Menu", "Loading", "ControlSelection"}));
}
