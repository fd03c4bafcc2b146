#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>

#include "RunGame.h"
#include "platform/input/Input.h"
#include "platform/replay/RunFile.h"
#include "platform/replay/RunLink.h"

namespace fs = std::filesystem;

namespace {

const std::string kScript = std::string(ZDRIVE_TEST_DIR) + "/scripts/replay_pause_ad.txt";

std::map<fs::path, std::string> snapshot(const fs::path& dir) {
  std::map<fs::path, std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
    files[entry.path()] = entry.is_regular_file() ? slurp(entry.path()) : std::string("(directory)");
  return files;
}

int lines(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

// One level run played from boot through the menu: the pause button's house card, its close,
// Resume, escape twice, the autopilot to "Win". Recorded once for the suite.
class ReplayCommand : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = freshDir("replay");
    data_ = root_ / "data";
    file_ = root_ / "level.run";
    recording_ = new GameRun(runGame(
        {"--headless", "--seconds", "45", "--script", kScript, "--data-dir", data_.string(), "--record", file_.string()}));
  }
  static void TearDownTestSuite() {
    delete recording_;
    fs::remove_all(root_);
  }
  static zd::Run recorded() {
    auto d = zd::RunFile::load(file_);
    EXPECT_TRUE(d.run) << d.error;
    return d.run ? *d.run : zd::Run{};
  }
  static fs::path write(const zd::Run& run, const std::string& name) {
    fs::path f = root_ / name;
    std::string error;
    EXPECT_TRUE(zd::RunFile::save(run, f, error)) << error;
    return f;
  }
  static inline fs::path root_, data_, file_;
  static inline GameRun* recording_ = nullptr;
};

TEST_F(ReplayCommand, AHeadlessRunsLevelReplaysBitForBitWithItsPauseTapsAndHouseCard) {
  ASSERT_EQ(recording_->exitCode, 0) << recording_->err;
  ASSERT_EQ(recording_->scenes(), (std::vector<std::string>{"Boot", "Menu", "Loading", "Level1", "Win"}));
  const std::string& all = recording_->traceText;
  const std::string inLevel = all.substr(all.find("\"scene\":\"Level1\""));
  ASSERT_NE(inLevel.find("\"event\":\"ad_display\""), std::string::npos) << "the pause showed no house card";
  ASSERT_NE(inLevel.find("\"event\":\"time_scale\",\"value\":0.0"), std::string::npos);

  const zd::Run run = recorded();
  EXPECT_EQ(run.level, "Level1");
  EXPECT_EQ(run.outcome, zd::Run::Outcome::Win);
  EXPECT_GT(run.checkpoints.size(), 20u);

  auto replayed = runGame({"--headless", "--replay", file_.string()});
  EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
  // Its trace is the recording's, byte for byte, from the level's load to "Win".
  EXPECT_EQ(replayed.scenes(), (std::vector<std::string>{"Level1", "Win"}));
  EXPECT_GT(replayed.trace.size(), 200u);
  EXPECT_NE(all.find(replayed.traceText), std::string::npos);
  EXPECT_TRUE(replayed.traceText.ends_with("\"scene\":\"Win\"}\n"));

  auto link = runGame({"replay", "link", "last", "--data-dir", data_.string()});
  ASSERT_EQ(link.exitCode, 0) << link.err;
  ASSERT_TRUE(link.out.starts_with("#run=")) << link.out;
  EXPECT_LE(link.out.size() - 1, zd::RunLink::kMaxLinkChars);
  auto fromLink =
      runGame({"--headless", "--replay", "https://example.org/zdrive/?trace=1" + link.out.substr(0, link.out.size() - 1)});
  EXPECT_EQ(fromLink.exitCode, 0) << fromLink.err;
}

// The ghost is a car: while the player walked to the garage it stands where the car was
// boarded, and from there it drives.
TEST_F(ReplayCommand, TheGhostWaitsAtTheBoardedCarUntilThePlayerBoards) {
  double levelAt = -1, boardedAt = -1;
  for (auto& e : recording_->trace) {
    if (e["event"] == "scene_loaded" && e["scene"] == "Level1") levelAt = e["t"].get<double>();
    if (levelAt >= 0 && boardedAt < 0 && e["event"] == "active" && e["object"] == "Playcar1" && e["value"] == true)
      boardedAt = e["t"].get<double>();
  }
  ASSERT_GE(levelAt, 0);
  ASSERT_GT(boardedAt, levelAt + 1) << "the character should walk a while before boarding";
  const zd::Run run = recorded();
  const auto& poses = run.ghost.samples();
  const size_t boarded = size_t((boardedAt - levelAt) / double(run.ghost.interval()));
  ASSERT_LT(boarded + 1, poses.size());
  for (size_t i = 0; i < boarded; ++i) ASSERT_EQ(poses[i], poses[boarded + 1]) << "sample " << i << " of the walk";
  EXPECT_GT(glm::distance(poses.front().position, poses.back().position), 50.0f) << "the ghost never drove off";
}

TEST_F(ReplayCommand, ARunThatDoesNotReproduceExitsFourNamingTheFirstFrame) {
  const zd::Run run = recorded();
  ASSERT_GT(run.checkpoints.size(), 10u);
  zd::Run pose = run;
  pose.checkpoints[7].pose ^= 1;
  zd::Run coins = run;
  coins.checkpoints[9].coins += 1;
  zd::Run input = run;  // the autopilot's first press on a driving button never reaches the UI
  for (auto it = input.events.begin(); it != input.events.end(); ++it)
    if (it->input.kind == zd::InputEvent::Kind::PointerDown && it->input.a >= 20) {
      input.events.erase(it);
      break;
    }
  struct Case {
    const char* name;
    zd::Run run;
    uint32_t frame;  // 0: only that it differed somewhere
  } cases[] = {
      {"a pose", pose, run.checkpoints[7].frame}, {"the coins", coins, run.checkpoints[9].frame}, {"an input", input, 0}};
  for (auto& c : cases) {
    auto r = runGame({"--headless", "--replay", write(c.run, std::string(c.name) + ".run").string()});
    EXPECT_EQ(r.exitCode, 4) << c.name << ": " << r.err;
    EXPECT_EQ(lines(r.err), 1) << c.name << ": " << r.err;
    if (c.frame) {
      EXPECT_NE(r.err.find("frame " + std::to_string(c.frame) + " "), std::string::npos) << c.name << ": " << r.err;
    }
  }
}

TEST_F(ReplayCommand, WatchingWritesNothingToTheStore) {
  const auto before = snapshot(data_);
  auto r = runGame({"--headless", "--replay", file_.string(), "--data-dir", data_.string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(r.events("store_set").empty());  // the level's coins went to the throw-away store
  EXPECT_EQ(snapshot(data_), before);
}

TEST_F(ReplayCommand, ListsExportsAndLinksTheKeptRuns) {
  const zd::Run run = recorded();
  auto list = runGame({"replay", "list", "--data-dir", data_.string()});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", double(run.seconds));
  const std::string tail = "\tLevel1\twin\t" + std::to_string(run.coins) + "\t" + seconds;
  EXPECT_EQ(list.out, "1" + tail + "\tlast\n2" + tail + "\tbest\n");

  for (std::string which : {"1", "2", "best:Level1", "last"}) {
    const fs::path out = root_ / ("export-" + which.substr(0, 4) + ".run");
    auto e = runGame({"replay", "export", which, out.string(), "--data-dir", data_.string()});
    EXPECT_EQ(e.exitCode, 0) << which << ": " << e.err;
    EXPECT_EQ(slurp(out), slurp(file_)) << which;
  }
  struct Case {
    std::vector<std::string> args;
    int exitCode;
  } refused[] = {
      {{"replay", "export", "best:Level4", (root_ / "x.run").string(), "--data-dir", data_.string()}, 1},
      {{"replay", "link", "99", "--data-dir", data_.string()}, 1},
      {{"replay", "link", "first", "--data-dir", data_.string()}, 1},
      {{"replay", "export", "last", "--data-dir", data_.string()}, 2},
      {{"replay", "export", "last", (data_ / "progress.sqlite").string(), "--data-dir", data_.string()}, 2},
      {{"replay", "list", "--headless"}, 2},
      {{"replay", "play"}, 2},
      {{"--headless", "--replay", file_.string(), "--script", kScript}, 2},
      {{"--headless", "--replay", file_.string(), "--replay", file_.string()}, 2},
      {{"--record", (root_ / "y.run").string()}, 2},
  };
  const auto before = snapshot(data_);
  for (auto& c : refused) {
    auto r = runGame(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args[1] << " " << c.args[2] << ": " << r.err;
    EXPECT_EQ(lines(r.err), 1) << r.err;
  }
  EXPECT_EQ(snapshot(data_), before);
}

TEST_F(ReplayCommand, BadRunFilesAndLinksExitTwoWithOneLine) {
  zd::Run otherLevel = recorded();
  otherLevel.level = "Level9";
  zd::Run otherContent = recorded();
  otherContent.contentId ^= 1;
  const std::string good = slurp(file_);
  struct Case {
    const char* name;
    std::string fileOrLink;
    const char* says;
  } cases[] = {
      {"no such file", (root_ / "missing.run").string(), "cannot be read"},
      {"a directory", root_.string(), "is a directory"},
      {"a level the game has not", write(otherLevel, "other-level.run").string(), "Level9"},
      {"other content", write(otherContent, "other-content.run").string(), "other content"},
      {"a link cut short", "#run=" + zd::RunLink::base64(std::vector<uint8_t>(good.begin(), good.begin() + 40)), "truncated run"},
      {"a link with a space", "#run=AB CD", "not a run"},
  };
  std::ofstream(root_ / "text.run") << "just some words\n";
  std::ofstream(root_ / "cut.run", std::ios::binary) << good.substr(0, good.size() / 3);
  std::ofstream(root_ / "big.run", std::ios::binary) << good << std::string(70000, 'x');
  for (auto& c : cases) {
    auto r = runGame({"--headless", "--replay", c.fileOrLink});
    EXPECT_EQ(r.exitCode, 2) << c.name << ": " << r.err;
    EXPECT_EQ(lines(r.err), 1) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    EXPECT_TRUE(r.trace.empty()) << c.name;
  }
  for (auto [name, says] : {std::pair{"text.run", "not a run"}, {"cut.run", "truncated run"}, {"big.run", "oversized run"}}) {
    auto r = runGame({"--headless", "--replay", (root_ / name).string()});
    EXPECT_EQ(r.exitCode, 2) << name;
    EXPECT_EQ(lines(r.err), 1) << name << ": " << r.err;
    EXPECT_NE(r.err.find(says), std::string::npos) << name << ": " << r.err;
  }
}

TEST_F(ReplayCommand, ADamagedKeptRunIsDroppedWithOneReportAndTheProgressStays) {
  const fs::path data = root_ / "damaged";
  fs::copy(data_, data, fs::copy_options::recursive);
  auto progress = runGame({"progress", "--data-dir", data.string()});
  ASSERT_EQ(progress.exitCode, 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data / "progress.sqlite").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE runs SET run = x'5a44524e0105' WHERE kind = 'best'", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  auto e = runGame({"replay", "export", "best:Level1", (root_ / "best.run").string(), "--data-dir", data.string()});
  EXPECT_EQ(e.exitCode, 1);
  EXPECT_EQ(lines(e.err), 2) << e.err;  // the damage, then that no such run is kept
  EXPECT_NE(e.err.find("damaged"), std::string::npos) << e.err;
  auto list = runGame({"replay", "list", "--data-dir", data.string()});
  EXPECT_EQ(lines(list.out), 1) << list.out;
  EXPECT_NE(list.out.find("\tlast\n"), std::string::npos);
  auto last = runGame({"replay", "export", "last", (root_ / "last.run").string(), "--data-dir", data.string()});
  EXPECT_EQ(last.exitCode, 0) << last.err;
  EXPECT_EQ(runGame({"progress", "--data-dir", data.string()}).out, progress.out);
}

}  // namespace
