#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TraceEvents.h"

// Runs the real game binary headless on "Level1" with a script and reads back its trace.
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Commands go through a shell, and single quotes keep spaces and dollar signs in a path literal.
std::string quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Returns standard output; error output is dropped. A non-zero exit fails the test without
// stopping it, and the output read so far is still returned.
std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // pclose waits for the program to end, so the files it writes are complete when run returns.
  int rc = pclose(pipe);
  EXPECT_EQ(rc, 0) << command;
  return out;
}

class Level1Playthrough : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("zdrive_level1_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  void setCoins(int coins) {
    run(quote(ZDRIVE_BINARY) + " progress set TotalCoins int " + std::to_string(coins) + " --data-dir " + quote(dir / "data"));
  }
  // If no trace was written the list is empty, which is why callers assert on that before using
  // front() or back(). A line that is not JSON throws.
  std::vector<json> play(const std::string& script, double seconds) {
    fs::path trace = dir / "trace.jsonl";
    run(quote(ZDRIVE_BINARY) + " --headless --scene Level1 --seconds " + std::to_string(seconds) + " --script " +
        quote(fs::path(ZDRIVE_TEST_DIR) / "scripts" / script) + " --trace " + quote(trace) + " --data-dir " +
        quote(dir / "data"));
    std::vector<json> events;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) events.push_back(json::parse(line));
    return events;
  }
  std::string progress() { return run(quote(ZDRIVE_BINARY) + " progress --data-dir " + quote(dir / "data")); }

  static std::vector<json> where(const std::vector<json>& events, const std::string& kind) {
    return trace_events::only(events, kind);
  }
  static std::vector<std::string> switchesAt(const std::vector<json>& events, int frame) {
    std::vector<std::string> out;
    for (auto& e : events)
      if (e["event"] == "active" && e["frame"] == frame)
        out.push_back((e["value"].get<bool>() ? "+" : "-") + e["object"].get<std::string>());
    return out;
  }

  fs::path dir;
};

TEST_F(Level1Playthrough, WalkIntoCarOneZoneBoardAndDriveUpTheRoad) {
  auto events = play("level1_board_and_drive.txt", 14);
  ASSERT_FALSE(events.empty());

  // The zone: its log line, then car 1's boarding control.
  int entered = -1;
  for (size_t i = 0; i + 1 < events.size(); ++i)
    if (events[i]["event"] == "log" && events[i]["text"] == "Car1Entercollider") {
      entered = events[i]["frame"];
      EXPECT_EQ(events[i + 1]["event"], "active");
      EXPECT_EQ(events[i + 1]["object"], "Canvas/Selectcar1");
      EXPECT_EQ(events[i + 1]["value"], true);
      break;
    }
  ASSERT_GE(entered, 0) << "never entered car 1's zone";

  // The tap: the nine switches of boarding car 1 in one frame. The walker leaving the world
  // inside the zone hears its exit at once, which hides the control a step early.
  int boarded = -1;
  for (auto& e : where(events, "active"))
    if (e["object"] == "Playcar1" && e["value"] == true) boarded = e["frame"];
  ASSERT_GT(boarded, entered);
  EXPECT_EQ(switchesAt(events, boarded),
            (std::vector<std::string>{"-Walker", "-Canvas/Selectcar1", "-Garage/Car1", "-Canvas/charecterui", "+Canvas/controls",
                                      "-Canvas/Selectcar1", "+Playcar1", "-MainCamera", "+CarCamera", "-Garage/Entrycollider"}));

  // Driving: the car's path goes up the road, the car camera follows behind it.
  std::vector<json> car, camera;
  for (auto& e : where(events, "placement")) {
    if (e["role"] == "player") car.push_back(e["position"]);
    if (e["role"] == "camera" && e["object"] == "CarCamera") camera.push_back(e["position"]);
  }
  ASSERT_GE(car.size(), 20u);
  ASSERT_EQ(camera.size(), car.size());
  EXPECT_NEAR(car.front()[2].get<double>(), 44, 0.5);  // where the garage parks it
  for (size_t i = 1; i < car.size(); ++i) EXPECT_GE(car[i][2].get<double>(), car[i - 1][2].get<double>() - 1e-3);
  EXPECT_GT(car.back()[2].get<double>(), 200);
  for (size_t i = car.size() / 2; i < car.size(); ++i) EXPECT_LT(std::abs(car[i][0].get<double>()), 5) << "off the road";
  for (size_t i = 1; i < camera.size(); ++i) {
    double behind = car[i][2].get<double>() - camera[i][2].get<double>();
    EXPECT_GT(behind, 5) << i;
    EXPECT_LT(behind, 30) << i;
    EXPECT_NEAR(camera[i][1].get<double>() - car[i][1].get<double>(), 6, 0.5);
    EXPECT_GT(camera[i][2].get<double>(), camera[i - 1][2].get<double>() - 1e-3);
  }
}

TEST_F(Level1Playthrough, TenThousandCoinsBuyCarTwo) {
  setCoins(10000);
  auto events = play("level1_buy_car2.txt", 8);
  auto logs = where(events, "log");
  ASSERT_FALSE(logs.empty());
  EXPECT_EQ(logs.back()["text"], "Buy2");
  auto sets = where(events, "store_set");
  // Exactly two writes, payment first: 10000 - 10000 leaves 0, then the purchase is marked.
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0]["key"], "TotalCoins");
  EXPECT_EQ(sets[0]["value"], 0);
  EXPECT_EQ(sets[1]["key"], "CarBuy");
  EXPECT_EQ(sets[1]["value"], 1);
  int bought = logs.back()["frame"];
  EXPECT_EQ(switchesAt(events, bought), (std::vector<std::string>{"-Canvas/Car2cost", "-Canvas/Buy2", "+Canvas/Selectcar2"}));
  // A separate launch reads this, so the purchase has outlived the game's process.
  EXPECT_EQ(progress(), "CarBuy\tint\t1\nTotalCoins\tint\t0\n");
}

TEST_F(Level1Playthrough, OneCoinShortBuysNothing) {
  setCoins(9999);
  auto events = play("level1_buy_car2.txt", 8);
  auto logs = where(events, "log");
  ASSERT_FALSE(logs.empty());
  EXPECT_EQ(logs.back()["text"], "Buy2");
  EXPECT_TRUE(where(events, "store_set").empty());
  // The same tap now switches price and button on instead of off, and Selectcar2 is not touched.
  EXPECT_EQ(switchesAt(events, logs.back()["frame"]), (std::vector<std::string>{"+Canvas/Car2cost", "+Canvas/Buy2"}));
  EXPECT_EQ(progress(), "TotalCoins\tint\t9999\n");
}

}  // namespace
