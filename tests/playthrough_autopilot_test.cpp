// The real game binary, headless, driven by the autopilot scripts: from boot through the
// menu into Level1 and on to "Win", each other level from its scene to "Win", and a car
// crashed often enough to reach "Fail".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunGame.h"
#include "game/levelgen/LevelSceneGenerator.h"

namespace {

using nlohmann::json;

std::string script(const std::string& name) { return (std::filesystem::path(ZDRIVE_TEST_DIR) / "scripts" / name).string(); }

struct Drive {
  GameRun run;
  int strikes = 0;
  std::vector<int> totals;  // "TotalCoins" as stored during the level, in order
};

// Runs `args` on a fresh data dir and reads the level part of the trace.
Drive drive(std::vector<std::string> args, const std::string& level) {
  auto data = freshDir("autopilot");
  args.insert(args.end(), {"--data-dir", data.string()});
  Drive d;
  d.run = runGame(args);
  std::filesystem::remove_all(data);
  bool inLevel = false;
  for (auto& e : d.run.trace) {
    if (e["event"] == "scene_loaded") inLevel = e["scene"] == level;
    if (!inLevel) continue;
    if (e["event"] == "log" && e["text"] == "Player Enter") ++d.strikes;
    if (e["event"] == "store_set" && e["key"] == "TotalCoins") d.totals.push_back(e["value"]);
  }
  return d;
}

// Each strike adds 10 to the stored total at once, from where it stood.
void expectTenAStrike(const Drive& d, int startingTotal) {
  ASSERT_EQ(d.totals.size(), size_t(d.strikes));
  for (int i = 0; i < d.strikes; ++i) EXPECT_EQ(d.totals[i], startingTotal + 10 * (i + 1));
  int hits = 0, deaths = 0;
  for (auto& e : d.run.events("sound_play")) hits += e["clip"] == "hit" && e["volume"] == 15.5;
  for (auto& e : d.run.events("anim_play")) deaths += e["clip"] == "Death";
  EXPECT_EQ(hits, d.strikes);
  EXPECT_EQ(deaths, d.strikes);
}

// Once past the garage the car keeps to the road: its centre within 4 m of the centre line
// of a 10 m road, and it hits nothing hard.
void expectOnTheRoad(const Drive& d, const game::LevelLayout& layout) {
  game::LevelSceneGenerator level(layout);
  int samples = 0;
  for (auto& e : d.run.events("placement")) {
    if (e["role"] != "player") continue;
    float x = e["position"][0], z = e["position"][2];
    if (z < 80 && samples == 0) continue;  // still in or beside the garage
    ++samples;
    EXPECT_LT(level.roadLine().distanceTo({x, z}), 4.0f) << "off the road at t=" << e["t"];
  }
  EXPECT_GT(samples, 40);
  EXPECT_TRUE(d.run.events("crash").empty()) << d.run.events("crash")[0].dump();
  EXPECT_TRUE(d.run.events("missing_reference").empty()) << d.run.err;
}

TEST(AutopilotPlaythrough, FromBootThroughTheMenuIntoLevel1AndOnToWin) {
  Drive d = drive({"--headless", "--seconds", "240", "--script", script("autopilot.txt")}, "Level1");
  ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
  EXPECT_EQ(d.run.scenes(), (std::vector<std::string>{"Boot", "Menu", "Loading", "Level1", "Win"}));
  EXPECT_GE(d.strikes, 8) << "the zombies stand on the road";
  expectTenAStrike(d, 2000);  // the menu's starting total
  expectOnTheRoad(d, game::LevelLayout::level1());
}

class AutopilotLevel : public ::testing::TestWithParam<int> {};

TEST_P(AutopilotLevel, FromItsSceneOnToWin) {
  game::LevelLayout layout = game::LevelLayout::all()[GetParam() - 1];
  Drive d =
      drive({"--headless", "--scene", layout.name, "--seconds", "150", "--script", script("autopilot_level.txt")}, layout.name);
  ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
  EXPECT_EQ(d.run.scenes(), (std::vector<std::string>{layout.name, "Win"}));
  EXPECT_GE(d.strikes, 8);
  expectTenAStrike(d, 0);  // no menu ran: the total starts absent
  expectOnTheRoad(d, layout);
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotLevel, ::testing::Range(2, 6),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// Three hard crashes into the crate north of the garage: each costs 2.5 health per m/s of
// impact, and the frame the health is used up, the bar loads "Fail".
TEST(CrashPlaythrough, CrashingHardOftenEnoughReachesFailThroughTheHealthBar) {
  Drive d =
      drive({"--headless", "--scene", "Level1", "--seconds", "30", "--script", script("level1_crash_to_fail.txt")}, "Level1");
  ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
  EXPECT_EQ(d.run.scenes(), (std::vector<std::string>{"Level1", "Fail"}));
  auto crashes = d.run.events("crash");
  ASSERT_GE(crashes.size(), 2u);
  double health = 100;
  for (auto& c : crashes) {
    double impact = c["impact"];
    EXPECT_GE(impact, 6);
    health -= 2.5 * impact;
    EXPECT_NEAR(c["health"].get<double>(), health, 0.05);
  }
  EXPECT_LE(health, 0);
  EXPECT_GT(crashes[crashes.size() - 2]["health"].get<double>(), 0) << "only the last crash used it up";
  EXPECT_EQ(d.run.events("scene_loaded").back()["frame"], crashes.back()["frame"]);
}

}  // namespace

// --body-hashes N: a hash of the bodies every N physics steps that follows their motion, the
// same for the same run, and nothing else in the trace changed by asking for it.
TEST(BodyHashes, FollowTheBodiesAndAddOnlyTheirEvents) {
  const std::vector<std::string> walk = {
      "--headless", "--scene", "Level1", "--seconds", "4", "--script", script("autopilot_level.txt")};
  auto withHashes = [&](std::vector<std::string> args) {
    args.insert(args.end(), {"--body-hashes", "25"});
    return drive(args, "Level1").run;
  };
  GameRun a = withHashes(walk), b = withHashes(walk);
  GameRun still = withHashes({"--headless", "--scene", "Level1", "--seconds", "4"});
  GameRun plain = drive(walk, "Level1").run;
  ASSERT_EQ(a.exitCode, 0) << a.err;

  auto hashes = a.events("body_hashes");
  ASSERT_EQ(hashes.size(), 8u);  // 4 s at 50 steps a second
  for (size_t i = 0; i < hashes.size(); ++i) {
    EXPECT_EQ(hashes[i]["step"], 25 * int(i + 1));
    EXPECT_GT(hashes[i]["bodies"].get<int>(), 10);
    EXPECT_EQ(hashes[i]["hash"].get<std::string>().size(), 16u);
  }
  EXPECT_EQ(a.traceText, b.traceText);
  // The character walks to the garage in one run and stands in the other.
  EXPECT_EQ(still.events("body_hashes").front()["hash"], hashes.front()["hash"]);
  EXPECT_NE(still.events("body_hashes").back()["hash"], hashes.back()["hash"]);

  std::string withoutHashes;
  std::istringstream lines(a.traceText);
  for (std::string line; std::getline(lines, line);)
    if (line.find("\"event\":\"body_hashes\"") == std::string::npos) withoutHashes += line + "\n";
  EXPECT_EQ(withoutHashes, plain.traceText);
}
