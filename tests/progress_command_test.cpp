#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "RunGame.h"
#include "StoreFiles.h"

namespace fs = std::filesystem;

namespace {

// Every file under dir with its bytes: what a command must leave as it found it.
std::map<fs::path, std::string> snapshot(const fs::path& dir) {
  // Comparing two of these maps checks names and bytes together, so an added, removed or altered
  // file makes them unequal.
  std::map<fs::path, std::string> files;
  // With an error code the iterator over a missing dir starts at its end instead of throwing, so a
  // folder that does not exist gives an empty map.
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
    // Directories get a fixed text, so even an empty folder created by a command shows up as a
    // difference.
    files[entry.path()] = entry.is_regular_file() ? slurp(entry.path()) : std::string("(directory)");
  }
  return files;
}

}  // namespace

TEST(ProgressListing, ReadsWithoutChangingAnythingAndExitsOneWhenItCannot) {
  struct Case {
    std::string name;
    std::function<fs::path(const fs::path& root)> prepare;  // returns the data dir
    int exitCode;
    // An empty text means success without a word: stderr must then be empty too.
    std::string mentions;
  } cases[] = {
      {"NothingStoredYet", [](const fs::path& root) { return root / "data"; }, 0, ""},
      {"DamagedPage",
       [](const fs::path& root) {
         store_files::writeStore(root / "data", store_files::manyEntries(200));
         EXPECT_TRUE(store_files::overwriteOneRowPage(root / "data" / zd::ProgressStore::kFileName));
         return root / "data";
       },
       1, "is damaged"},
      {"DataDirUnderAFile",
       [](const fs::path& root) {
         // The temporary stream closes at the end of this statement, so the file is on disk before
         // the game starts.
         std::ofstream(root / "file") << "x";
         return root / "file" / "data";
       },
       1, "cannot read"},
      {"StorePathIsADirectory",
       [](const fs::path& root) {
         fs::create_directories(root / "data" / zd::ProgressStore::kFileName);
         return root / "data";
       },
       1, "cannot read"},
      {"AnotherProgramsFile",
       [](const fs::path& root) {
         fs::create_directories(root / "data");
         std::ofstream(root / "data" / zd::ProgressStore::kFileName) << "coins=3\n";
         return root / "data";
       },
       1, "is not a SQLite database"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path root = freshDir("listing");
    const fs::path data = c.prepare(root);
    // Taken after prepare, so the case's own files belong to the expected state.
    const auto before = snapshot(root);
    auto r = runGame({"progress", "--data-dir", data.string()});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(r.out, "");
    if (c.mentions.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(zd::ProgressStore::kFileName), std::string::npos) << r.err;
    }
    EXPECT_EQ(snapshot(root), before) << "a listing changes nothing on disk";
    fs::remove_all(root);
  }
}

// Without --data-dir: the game's own folder under HOME, which the listing finds without making.
TEST(ProgressListing, FindsTheGamesOwnFolderWithoutMakingIt) {
  const fs::path root = freshDir("listing-home");
  // XDG_DATA_HOME takes precedence over HOME when it is set, so it is removed to let the temporary
  // HOME decide.
  const std::string env = "env -u XDG_DATA_HOME HOME=" + shellQuote(root.string());
  const auto before = snapshot(root);
  auto empty = runGame({"progress"}, env);
  EXPECT_EQ(empty.exitCode, 0) << empty.err;
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(snapshot(root), before) << "a listing changes nothing on disk";

  // The same environment now plays a short run, which creates the store that the next listing must
  // find.
  auto played = runGame({"--headless", "--seconds", "4"}, env);
  EXPECT_EQ(played.exitCode, 0) << played.err;
  EXPECT_TRUE(fs::exists(root / ".local/share/zdrive" / zd::ProgressStore::kFileName));
  auto listed = runGame({"progress"}, env);
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_NE(listed.out.find("TotalCoins\tint\t2000\n"), std::string::npos) << listed.out;
  fs::remove_all(root);
}

TEST(ProgressListing, ReadsTheValuesOfAStoreTheGameHasOpen) {
  const fs::path data = freshDir("listing-live");
  store_files::writeStore(data, {{"TotalCoins", 777777}});
  auto store = zd::ProgressStore::open(data, [](const std::string&) {});
  store->setString("Sound", "Off");  // only in the log so far
  auto r = runGame({"progress", "--data-dir", data.string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Sound was written last but is listed first, and it must show although the store is still open.
  EXPECT_EQ(r.out, "Sound\tstring\tOff\nTotalCoins\tint\t777777\n");
  // The store is closed before its folder is deleted.
  store.reset();
  fs::remove_all(data);
}

// The last values of a game stopped mid-play are only in the log, which SQLite reads through an
// index (-shm) it must be able to make or mend next to it.
TEST(ProgressListing, ListsTheValuesOnlyInTheLogWhereNoIndexCanBeMadeOrMended) {
  const bool root = geteuid() == 0;  // root writes whatever the permissions say: list as nobody
  struct Case {
    std::string name;
    std::function<void(const fs::path& data)> prepare;
    std::string runner;  // put before the command
  } cases[] = {
      {"ReadOnlyDataDir", [](const fs::path& data) { fs::permissions(data, fs::perms(0555)); },
       root ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : ""},
      // A full disk: no file may grow past 512 bytes, and the index left behind is cut short.
      {"IndexCutShortOnAFullDisk",
       [](const fs::path& data) { std::ofstream(data / "progress.sqlite-shm", std::ios::binary) << std::string(100, '\0'); },
       "trap '' XFSZ; ulimit -f 1;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path top = freshDir("listing-log");
    fs::permissions(top, fs::perms(0755));
    const fs::path data = top / "data";
    store_files::leaveValuesInTheLog(data, {{"TotalCoins", 2000}, {"CarBuy", 1}}, {{"TotalCoins", 777777}, {"Sound", "Off"}});
    c.prepare(data);
    auto r = runGame({"progress", "--data-dir", data.string()}, c.runner);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "CarBuy\tint\t1\nSound\tstring\tOff\nTotalCoins\tint\t777777\n");
    EXPECT_EQ(r.err, "");
    fs::permissions(data, fs::perms(0755));
    fs::remove_all(top);
  }
}

// Two games on one data dir, started together: each keeps the coins it earned.
TEST(TwoGames, OnOneDataDirBothKeepTheirCoins) {
  const fs::path root = freshDir("two-games");
  const std::string script = std::string(ZDRIVE_TEST_DIR) + "/scripts/autopilot.txt";
  auto play = [&](const fs::path& data) {
    return shellQuote(ZDRIVE_BINARY) + " --headless --seconds 240 --script " + shellQuote(script) + " --data-dir " +
           shellQuote(data.string()) + " >/dev/null";
  };
  auto totalCoins = [](const fs::path& data) {
    auto r = runGame({"progress", "--data-dir", data.string()});
    auto at = r.out.find("TotalCoins\tint\t");
    return at == std::string::npos ? -1 : std::stoi(r.out.substr(at + 15));
  };
  // One run first, so that both start alike: past the first-time screens, with coins stored.
  ASSERT_EQ(std::system(play(root / "alone").c_str()), 0);
  fs::copy(root / "alone", root / "together");
  const int start = totalCoins(root / "alone");
  ASSERT_EQ(std::system(play(root / "alone").c_str()), 0);
  const int earned = totalCoins(root / "alone") - start;
  ASSERT_GT(earned, 0);

  const std::string err = (root / "err.txt").string();
  const std::string both = "(" + play(root / "together") + " 2>" + shellQuote(err + "1") + " & " + play(root / "together") +
                           " 2>" + shellQuote(err + "2") + "; s=$?; wait $! && exit $s)";
  EXPECT_EQ(std::system(both.c_str()), 0) << slurp(err + "1") << slurp(err + "2");
  EXPECT_EQ(totalCoins(root / "together"), start + 2 * earned);
  fs::remove_all(root);
}

TEST(HeadlessExit, ThreeWhenValuesStayedUnsavedAtTheEnd) {
  const fs::path root = freshDir("unsaved");
  // A plain file stands where a parent directory is needed, so the data directory cannot be
  // created.
  std::ofstream(root / "file") << "x";
  auto r = runGame({"--headless", "--seconds", "3", "--data-dir", (root / "file" / "data").string()});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.err.find("could not be saved"), std::string::npos) << r.err;
  EXPECT_FALSE(r.events("store_set").empty()) << "the run itself went on from memory";

  // The same run with a usable directory exits 0, which ties the 3 above to the failed saving.
  auto saved = runGame({"--headless", "--seconds", "3", "--data-dir", (root / "data").string()});
  EXPECT_EQ(saved.exitCode, 0) << saved.err;
  fs::remove_all(root);
}

// An output file is emptied when it is opened: naming the store's own would wipe the progress.
TEST(CommandLineErrors, OutputsNamingTheStoreAndAnEmptyDataDirAreRefused) {
  const fs::path root = freshDir("outputs");
  const fs::path data = root / "data";
  store_files::writeStore(data, {{"TotalCoins", 777777}});
  // The link lies outside the data directory under another name, so comparing path texts alone
  // would not recognise the store.
  fs::create_symlink(data / zd::ProgressStore::kFileName, root / "link.sqlite");
  const auto before = snapshot(data);
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  } cases[] = {
      {{"--headless", "--data-dir", data.string(), "--trace", (data / "progress.sqlite").string()}, "--trace"},
      {{"--headless", "--data-dir", data.string(), "--trace", (data / ".." / "data" / "progress.sqlite-wal").string()},
       "--trace"},
      {{"--headless", "--data-dir", data.string(), "--trace", (root / "link.sqlite").string()}, "--trace"},
      {{"--data-dir", data.string(), "--screenshot", (data / "progress.sqlite").string(), "--at", "1"}, "--screenshot"},
      {{"--headless", "--data-dir", ""}, "--data-dir"},
      {{"progress", "--data-dir", ""}, "--data-dir"},
  };
  for (const auto& c : cases) {
    auto r = runGame(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.mentions << "\n" << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    // One newline means one line of error, without a usage text after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_EQ(snapshot(data), before);
  EXPECT_EQ(runGame({"progress", "--data-dir", data.string()}).out, "TotalCoins\tint\t777777\n");
  fs::remove_all(root);
}
