#include <gtest/gtest.h>

#include "RunGame.h"

namespace {
std::string dataDir() { return freshDir("data").string(); }
}  // namespace

TEST(Boot, FirstStartLoadsMenuAtTwoAndAHalfSecondsAndMarksTheFirstStart) {
  std::string data = dataDir();
  auto first = runGame({"--headless", "--seconds", "3", "--data-dir", data});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.scenes(), (std::vector<std::string>{"Boot", "Menu"}));
  // Index 1 is the second scene loaded, after Boot. At 60 frames a second, 2.5 seconds fall on
  // frame 150.
  auto menu = first.events("scene_loaded")[1];
  EXPECT_EQ(menu["t"], 2.5);
  EXPECT_EQ(menu["frame"], 150);
  auto sets = first.events("store_set");
  ASSERT_EQ(std::count_if(sets.begin(), sets.end(), [](auto& e) { return e["key"] == "isFirstTime"; }), 1);

  // Same directory as the first run, so the mark is already stored and must not be written again.
  auto second = runGame({"--headless", "--seconds", "3", "--data-dir", data});
  for (auto& e : second.events("store_set")) EXPECT_NE(e["key"], "isFirstTime");
  EXPECT_EQ(second.scenes(), (std::vector<std::string>{"Boot", "Menu"}));
}

TEST(Boot, SameArgumentsOnFreshDataGiveTheSameTraceByteForByte) {
  // Each run needs its own directory: with a shared one, the second would lack the first-start
  // write and the traces would differ.
  auto a = runGame({"--headless", "--seconds", "4", "--seed", "9", "--data-dir", dataDir()});
  auto b = runGame({"--headless", "--seconds", "4", "--seed", "9", "--data-dir", dataDir()});
  ASSERT_EQ(a.exitCode, 0) << a.err;
  EXPECT_FALSE(a.traceText.empty());
  EXPECT_EQ(a.traceText, b.traceText);
}

TEST(Boot, HeadlessClockRunsAtTheGivenFrameRate) {
  auto r = runGame({"--headless", "--seconds", "3", "--fps", "30", "--data-dir", dataDir()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto menu = r.events("scene_loaded").at(1);
  // 2.5 seconds at 30 frames a second make 75 frames, so the scene change follows time and not a
  // frame count.
  EXPECT_EQ(menu["frame"], 75);
  EXPECT_EQ(menu["t"], 2.5);
}

TEST(Progress, SetAndListRoundTrip) {
  std::string data = dataDir();
  EXPECT_EQ(runGame({"progress", "set", "TotalCoins", "int", "10000", "--data-dir", data}).exitCode, 0);
  EXPECT_EQ(runGame({"--data-dir", data, "progress", "set", "Sound", "string", "Off"}).exitCode, 0);
  auto list = runGame({"progress", "--data-dir", data});
  EXPECT_EQ(list.exitCode, 0);
  // The listing is ordered by key, not by time of writing: Sound comes first although it was set
  // last.
  EXPECT_EQ(list.out, "Sound\tstring\tOff\nTotalCoins\tint\t10000\n");
}

TEST(Progress, NegativeValuesAndForcedKeysAreWritten) {
  std::string data = dataDir();
  EXPECT_EQ(runGame({"progress", "set", "TotalCoins", "int", "-5", "--data-dir", data}).exitCode, 0);
  // The bare -- ends the options, so --x is taken as the value to store.
  auto forced = runGame({"progress", "set", "--force", "--data-dir", data, "--", "Old-Key", "string", "--x"});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(runGame({"progress", "--data-dir", data}).out, "Old-Key\tstring\t--x\nTotalCoins\tint\t-5\n");
}

// Every bad command line is one line on stderr, exit 2, and leaves the store untouched.
TEST(CommandLineErrors, BadInputsExitWithTwoAndWriteNothing) {
  auto scripts = freshDir("scripts");
  std::ofstream(scripts / "bad.txt") << "# a comment\n\nat 1.0 tap Play\nat x tap Play\n";
  std::ofstream(scripts / "unknown.txt") << "at 1 jump high\n";
  std::ofstream(scripts / "key.txt") << "at 1 key f13\n";
  std::ofstream(scripts / "far.txt") << "at 0 tap Play\nat 0.5 mouse move 1e39 1\n";
  // Here mentions is a piece of text that stderr must contain. Several cases sit just past a
  // limit: 4294967296 is one above the largest seed, and Totalcoins differs from the real key by
  // one letter's case.
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  } cases[] = {
      {{"--headless", "--seconds", "abc"}, "--seconds"},
      {{"--headless", "--fps", "0"}, "--fps"},
      {{"--headless", "--frobnicate"}, "--frobnicate"},
      {{"--headless", "--scene", "Nowhere"}, "Nowhere"},
      {{"--headless", "--scene", "../x"}, "../x"},
      {{"--headless", "--script", (scripts / "missing.txt").string()}, "missing.txt"},
      {{"--headless", "--script", (scripts / "bad.txt").string()}, "bad.txt:4"},
      {{"--headless", "--script", (scripts / "unknown.txt").string()}, "unknown.txt:1"},
      {{"--headless", "--script", (scripts / "key.txt").string()}, "key.txt:1"},
      {{"progress", "set", "TotalCoins", "int", "12x"}, "12x"},
      {{"progress", "set", "TotalCoins", "float", "1"}, "int or string"},
      {{"progress", "set", "TotalCoins", "int", "99999999999"}, "99999999999"},
      {{"fly"}, "fly"},
      {{"--headless", "--seconds"}, "--seconds"},
      {{"--headless", "--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295"},
      {{"--headless", "--script", (scripts / "far.txt").string()}, "far.txt:2"},
      {{"--headless", "--script", scripts.string()}, "is a directory"},
      {{"--headless", "--script", "/dev/zero"}, "/dev/zero: longer than"},
      {{"progress", "set", "Totalcoins", "int", "5"}, "no key \"Totalcoins\""},
      {{"progress", "set", "TotalCoins", "string", "5"}, "holds an int"},
  };
  for (auto& c : cases) {
    std::string data = dataDir();
    auto args = c.args;
    args.push_back("--data-dir");
    args.push_back(data);
    auto r = runGame(args);
    EXPECT_EQ(r.exitCode, 2) << c.mentions;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    // One newline in total means the message is a single line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.trace.empty());
    EXPECT_EQ(runGame({"progress", "--data-dir", data}).out, "") << c.mentions;
  }
}

TEST(CommandLineErrors, MalformedSceneFileNamesFileAndPosition) {
  auto content = freshDir("content");
  std::filesystem::copy(std::filesystem::path(ZDRIVE_TEST_DIR) / "../content", content, std::filesystem::copy_options::recursive);
  std::ofstream(content / "scenes" / "Menu.json") << "{\n  \"objects\": [\n    { \"name\": \"x\", }\n  ]\n}\n";
  std::string data = dataDir();
  auto r = runGame({"--headless", "--seconds", "3", "--data-dir", data}, "ZDRIVE_CONTENT=" + shellQuote(content.string()));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("Menu.json:3:"), std::string::npos) << r.err;
  EXPECT_EQ(runGame({"progress", "--data-dir", data}).out, "");

  std::ofstream(content / "scenes" / "Menu.json")
      << R"({"objects": [{"name": "A", "components": [{"type": "GameConfigs", "fields": {"nope": 1}}]}]})";
  r = runGame({"--headless", "--seconds", "3", "--scene", "Menu", "--data-dir", dataDir()},
              "ZDRIVE_CONTENT=" + shellQuote(content.string()));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("object \"A\", component \"GameConfigs\", field \"nope\""), std::string::npos) << r.err;
}
