// The headless game on the shipped content (plus stand-in levels), driven by input scripts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ContentCopy.h"
#include "TraceEvents.h"

namespace {

using nlohmann::json;

class NavigationPlaythrough : public ::testing::Test {
 protected:
  // Placed inside the content copy and kept for the whole test, so a second play finds what the
  // first one stored.
  void SetUp() override { dataDir = content.dir() / "data"; }

  // Runs the game for `seconds` with `script`; returns the trace.
  std::vector<json> play(const std::string& script, double seconds) {
    auto scriptFile = content.dir() / "script.txt";
    auto traceFile = content.dir() / "trace.jsonl";
    std::ofstream(scriptFile) << script;
    std::string cmd = "ZDRIVE_CONTENT='" + content.dir().string() + "' '" + ZDRIVE_BINARY + "' --headless --seconds " +
                      std::to_string(seconds) + " --data-dir '" + dataDir.string() + "' --script '" + scriptFile.string() +
                      "' --trace '" + traceFile.string() + "' > /dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return trace_events::read(traceFile);
  }
  static std::vector<json> only(const std::vector<json>& trace, const std::string& event) {
    return trace_events::only(trace, event);
  }
  static size_t indexOf(const std::vector<json>& trace, const std::string& event, const std::string& key, const json& value) {
    for (size_t i = 0; i < trace.size(); ++i)
      if (trace[i]["event"] == event && trace[i][key] == value) return i;
    return std::string::npos;
  }

  ContentCopy content;
  std::filesystem::path dataDir;
};

TEST_F(NavigationPlaythrough, FirstPlayGoesToLevel1AndTheNextRunDrawsALevel) {
  auto first = play("at 3.0 tap Play\nat 3.5 tap AdClose\n", 6);
  size_t ready = indexOf(first, "ad_ready", "ready", true);
  // Asking for the "event" field to equal its own name matches any event of that kind, whatever
  // else it holds.
  size_t display = indexOf(first, "ad_display", "event", "ad_display");
  size_t firsttime = indexOf(first, "log", "text", "firsttime");
  size_t stored = indexOf(first, "store_set", "key", "menufirsrtime");
  size_t work = indexOf(first, "log", "text", "firsttimework");
  size_t loading = indexOf(first, "scene_loaded", "scene", "Loading");
  size_t level = indexOf(first, "scene_loaded", "scene", "Level1");
  size_t close = indexOf(first, "ad_close", "event", "ad_close");
  ASSERT_NE(level, std::string::npos);
  EXPECT_LT(ready, display);
  EXPECT_LT(display, firsttime) << "the ad comes before the navigation";
  EXPECT_LT(firsttime, stored);
  EXPECT_LT(stored, work);
  EXPECT_LT(work, loading);
  EXPECT_EQ(first[stored]["value"], 2);
  // The checks above chain each index below the next, ending with close. Once close is known to
  // exist, no earlier event in the chain can be missing unnoticed.
  ASSERT_NE(close, std::string::npos);
  EXPECT_LT(loading, close) << "the card stays over the loading screen";
  // The game stands still under the card: the loading screen's 2 s run from its close.
  EXPECT_NEAR(first[level]["t"].get<double>() - first[close]["t"].get<double>(), 2.0, 1e-6);
  // Exactly one request after the display, 0.2 s of game time later.
  auto requests = only(first, "ad_request");
  // One request comes before the ad is shown and the other after it.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NEAR(requests[1]["t"].get<double>() - first[close]["t"].get<double>(), 0.2, 1e-6);

  auto second = play("at 3.0 tap Play\nat 3.5 tap AdClose\n", 6);
  EXPECT_EQ(indexOf(second, "store_set", "key", "menufirsrtime"), std::string::npos);
  // The prefix "Randam Number" is 13 characters long, so "Randam Number4" leaves "4". If nothing
  // was logged, drawn stays empty and the size check stops the test.
  std::string drawn;
  for (auto& e : only(second, "log"))
    if (e["text"].get<std::string>().rfind("Randam Number", 0) == 0) drawn = e["text"].get<std::string>().substr(13);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_GE(drawn[0], '2');
  EXPECT_LE(drawn[0], '5');
  EXPECT_NE(indexOf(second, "scene_loaded", "scene", "Level" + drawn), std::string::npos);
}

TEST_F(NavigationPlaythrough, PauseShowsTheHouseAdAndItsRequestWaitsForResume) {
  auto trace = play(
      "at 3.0 tap Play\n"
      "at 3.5 tap AdClose\n"
      "at 6.0 tap Pause\n"
      "at 6.5 tap AdClose\n"
      "at 8.0 tap Resume\n",
      9);
  auto displays = only(trace, "ad_display");
  auto requests = only(trace, "ad_request");
  ASSERT_EQ(displays.size(), 2u);
  EXPECT_EQ(only(trace, "ad_close").size(), 2u);
  // One request precedes the first ad, one follows it, and the third follows the ad shown by
  // Pause; that last one is the request examined below.
  ASSERT_EQ(requests.size(), 3u);
  double paused = displays[1]["t"], resumed = 0;
  // Earlier changes to scale 1 are passed over by requiring a time after the pause's ad. If there
  // is none, resumed stays 0 and the assertion fails.
  for (auto& e : only(trace, "time_scale"))
    if (e["value"] == 1 && e["t"].get<double>() > paused) resumed = e["t"];
  ASSERT_GT(resumed, paused);
  EXPECT_GT(requests[2]["t"].get<double>(), resumed);
  // Resuming and the end of the wait both fall on frame boundaries, so the gap may be off by one
  // frame of 1/60 s.
  EXPECT_NEAR(requests[2]["t"].get<double>() - resumed, 0.2, 1.0 / 60 + 1e-6);
}

}  // namespace
