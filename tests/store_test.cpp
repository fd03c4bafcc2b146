#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <thread>

#include "KilledWriter.h"
#include "StoreFiles.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/SaveFolder.h"

using namespace zd;
using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// The start value is fixed, so the same count always gives the same bytes. Tests rely on this when
// they call it a second time to get the expected content.
std::string pseudoRandomBytes(size_t count) {
  std::string bytes(count, '\0');
  uint32_t state = 12345;
  for (char& byte : bytes) {
    // Unsigned arithmetic wraps by definition, and the byte is taken from the top eight bits of
    // the state.
    state = state * 1664525u + 1013904223u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

// Runs SQL on its own connection, the way another program would touch the file.
void runSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  // SQLite fills error only on failure; on success it stays null, and freeing null is allowed.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  // Closing the last connection also merges a write-ahead log into the main file, so the change is
  // then in the file itself.
  sqlite3_close(db);
}

// Appends to the last name without a separator, so "a.db" with "-wal" becomes "a.db-wal", where
// the / operator would make a folder of it.
fs::path withSuffix(fs::path path, const std::string& suffix) { return path += suffix; }

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
    char pattern[] = "/tmp/zdrive-store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    // Named but not created: opening the store has to make it, and tests that put a file there
    // first create it themselves.
    dataDir_ = root_ / "data";
  }

  void TearDown() override {
    // Closes the second connection if a test ended, or failed, while it still held the lock.
    releaseLock();
    fs::remove_all(root_);
  }

  // The store keeps callbacks that use this fixture, so it must be destroyed first; a local
  // variable in the test body is. Raising now_ moves the store's clock.
  std::unique_ptr<ProgressStore> openStore() {
    return ProgressStore::open(
        dataDir_, [this](const std::string& message) { messages_.push_back(message); }, [this] { return now_; });
  }

  fs::path dbFile() const { return dataDir_ / ProgressStore::kFileName; }

  // Lists each file with ".corrupt-" in its name, so a database set aside together with its log
  // counts as two. The error code turns a missing folder into an empty list.
  std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dataDir_, ec)) {
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path());
    }
    return found;
  }

  // Another connection holding the write lock: our commits get SQLITE_BUSY, even as root.
  void holdWriteLock(const char* sql = "BEGIN IMMEDIATE") {
    // One holder at a time, since a second call would overwrite the pointer and leak the first
    // connection along with its lock.
    ASSERT_EQ(lockHolder_, nullptr);
    ASSERT_EQ(sqlite3_open(dbFile().c_str(), &lockHolder_), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(lockHolder_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(lockHolder_);
  }

  // Does nothing without a holder, so TearDown can call it after a test that already released. The
  // result of ROLLBACK is ignored: in exclusive locking mode no transaction is open, and closing
  // the connection is what drops the lock.
  void releaseLock() {
    if (!lockHolder_) return;
    sqlite3_exec(lockHolder_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(lockHolder_);
    lockHolder_ = nullptr;
  }

  fs::path root_, dataDir_;
  std::vector<std::string> messages_;
  // The store's clock, in seconds. It moves only when a test adds to it.
  double now_ = 100;
  sqlite3* lockHolder_ = nullptr;
};

}  // namespace

// --- values ---------------------------------------------------------------------------------

class StoreValuesTest : public StoreTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Runs the same expectations on both kinds of store. The in-memory one takes no message
  // callback, so only the one on disk can add to messages_.
  std::unique_ptr<ProgressStore> makeStore() { return GetParam() ? openStore() : ProgressStore::inMemory(); }
};

TEST_P(StoreValuesTest, AbsentKeysReadAsDefaults) {
  auto store = makeStore();
  EXPECT_EQ(store->getInt("coins"), 0);
  EXPECT_EQ(store->getString("name"), "");
  EXPECT_FALSE(store->hasKey("coins"));
  EXPECT_TRUE(store->entries().empty());
  EXPECT_FALSE(store->hasPendingWrites());
}

TEST_P(StoreValuesTest, EachKeyKeepsItsTypeAndReadsOfTheOtherTypeGiveDefaults) {
  auto store = makeStore();
  store->setInt("coins", -42);
  store->setString("name", "ada");
  store->setString("empty", "");
  EXPECT_EQ(store->getInt("coins"), -42);
  EXPECT_EQ(store->getString("coins"), "");
  EXPECT_EQ(store->getString("name"), "ada");
  EXPECT_EQ(store->getInt("name"), 0);
  EXPECT_TRUE(store->hasKey("empty")) << "an empty string is still a written key";
  EXPECT_FALSE(store->hasKey("Coins")) << "keys are case-sensitive";

  // A set replaces the type along with the value, so the number is gone and getInt falls back to
  // 0.
  store->setString("coins", "now text");
  EXPECT_EQ(store->getInt("coins"), 0);
  EXPECT_EQ(store->getString("coins"), "now text");
  EXPECT_TRUE(messages_.empty());
}

TEST_P(StoreValuesTest, EntriesAreSortedByKeyWithTheirTypes) {
  auto store = makeStore();
  store->setInt("b", 2);
  store->setString("a", "one");
  store->setInt("B", 3);
  store->setInt("b", 5);
  // The order is by byte, so the capital "B" comes before "a". Setting "b" twice leaves one entry
  // with the later value, 5.
  std::vector<StoredEntry> expected = {{"B", 3}, {"a", std::string("one")}, {"b", 5}};
  EXPECT_EQ(store->entries(), expected);
}

INSTANTIATE_TEST_SUITE_P(Store, StoreValuesTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OnDisk" : "InMemory"; });

TEST_F(StoreTest, ValuesSurviveReopening) {
  // Listed in byte order so that it can be compared with entries() directly. It covers an empty
  // key, both ends of the 32-bit range, a key with SQL in it and a text with a NUL in the middle,
  // which would be cut to "a" if its length were lost.
  const std::vector<StoredEntry> expected = {
      {"", std::string("empty key")},
      {"best_time", std::numeric_limits<int32_t>::min()},
      {"coins", std::numeric_limits<int32_t>::max()},
      {"it's'; DROP TABLE progress; --", 7},
      {"name", std::string("Zoë \"the driver\"\n")},
      {"nul", std::string("a\0b", 3)},
      {"switched", std::string("was an integer")},
      {"zero", 0},
  };
  {
    auto store = openStore();
    // These two keys are written again below, one with another type and one with another value, so
    // the file must replace rows and not just add them.
    store->setInt("switched", 5);
    store->setInt("coins", 1);
    for (const auto& entry : expected) {
      if (const auto* number = std::get_if<int32_t>(&entry.value)) {
        store->setInt(entry.key, *number);
      } else {
        store->setString(entry.key, std::get<std::string>(entry.value));
      }
    }
    EXPECT_FALSE(store->hasPendingWrites());
  }
  // The first store was closed at the end of its block, so these entries come from the file and
  // not from its memory.
  auto reopened = openStore();
  EXPECT_EQ(reopened->entries(), expected);
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(asideFiles().empty());
}

TEST_F(StoreTest, ObserverSeesEverySetWithTheValueAlreadyReadable) {
  auto store = openStore();
  std::vector<StoredEntry> seen;
  store->setObserver([&](const std::string& key, const StoredValue& value) {
    seen.push_back({key, value});
    EXPECT_TRUE(store->hasKey(key));
    if (std::holds_alternative<int32_t>(value)) {
      EXPECT_EQ(store->getInt(key), std::get<int32_t>(value));
    } else {
      EXPECT_EQ(store->getString(key), std::get<std::string>(value));
    }
  });
  store->setInt("coins", 3);
  // Setting the same value again needs no write to disk, but the observer must still hear of it.
  store->setInt("coins", 3);
  store->setString("name", "ada");
  std::vector<StoredEntry> expected = {{"coins", 3}, {"coins", 3}, {"name", std::string("ada")}};
  EXPECT_EQ(seen, expected);
}

// --- process kill ---------------------------------------------------------------------------

TEST_F(StoreTest, ConfirmedValuesSurviveTheProcessBeingKilledMidWrite) {
  int32_t previous = 0;
  // The last writer runs long enough to be killed while a background checkpoint copies its log.
  for (int killAfter : {1, 40, 3000}) {
    SCOPED_TRACE("killed after " + std::to_string(killAfter) + " confirmed writes");
    const std::optional<int32_t> last = killed_writer::lastConfirmed(killAfter, [&](const killed_writer::Confirm& confirm) {
      auto store = ProgressStore::open(dataDir_, [](const std::string&) {});
      for (int32_t i = store->getInt("counter") + 1;; ++i) {
        store->setInt("counter", i);
        store->setString("counter_text", std::to_string(i));
        if (store->hasPendingWrites()) _exit(2);
        confirm(i);
      }
    });
    ASSERT_TRUE(last);
    const int32_t confirmed = *last;
    EXPECT_GT(confirmed, previous) << "each writer continues from the stored value";

    auto store = openStore();
    int32_t stored = store->getInt("counter");
    EXPECT_GE(stored, confirmed);
    EXPECT_LE(stored, confirmed + 1) << "at most the write in flight when killed";
    std::string text = store->getString("counter_text");
    EXPECT_TRUE(text == std::to_string(stored) || text == std::to_string(stored - 1)) << text;
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    EXPECT_TRUE(asideFiles().empty());
    previous = stored;
  }
}

// A kill while the file is first made must leave nothing a reader cannot read (a hot rollback
// journal, say, which only a writer may roll back).
TEST_F(StoreTest, AKillWhileTheFileIsMadeLeavesAFileReadersCanRead) {
  int madeAndKilled = 0;
  for (int attempt = 0; attempt < 150; ++attempt) {
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = ProgressStore::open(dataDir_, [](const std::string&) {});
      store->setInt("coins", 1);
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(20 * attempt));  // across the whole making
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (!fs::exists(dbFile())) continue;
    ++madeAndKilled;
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dbFile().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(reader, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, &error), SQLITE_OK)
        << "after " << 20 * attempt << " us: " << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(reader);
  }
  EXPECT_GT(madeAndKilled, 0) << "no kill came after the file was made";
}

TEST_F(StoreTest, LogIsCopiedIntoTheMainFileWhileTheStoreIsOpen) {
  auto store = openStore();
  for (int32_t i = 1; i <= 1500; ++i) store->setInt("coins", i);
  // The main file alone, without its log, holds what checkpoints have copied so far.
  const fs::path copy = root_ / "main-only.sqlite";
  int64_t checkpointed = 0;
  // The copying happens in the background, so the test polls: up to 1000 tries with 10 ms between
  // them, about ten seconds at worst.
  for (int attempt = 0; attempt < 1000 && checkpointed == 0; ++attempt) {
    // Also removes the log and index that opening the previous copy may have left, which SQLite
    // would otherwise apply to the new copy.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(withSuffix(copy, suffix));
    fs::copy_file(dbFile(), copy);
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    // A copy taken in the middle of a checkpoint may be unreadable. Any failing step just leaves
    // checkpointed at 0 and leads to another try.
    if (sqlite3_open(copy.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM progress WHERE key = 'coins'", -1, &select, nullptr) == SQLITE_OK &&
        sqlite3_step(select) == SQLITE_ROW) {
      checkpointed = sqlite3_column_int64(select, 0);
    }
    // The statement has to be finalized before its connection can close; finalizing null does
    // nothing.
    sqlite3_finalize(select);
    sqlite3_close(db);
    if (checkpointed == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GE(checkpointed, 900) << "about 1000 commits in the log call for a checkpoint";
}

// --- a disk that refuses writes -------------------------------------------------------------

struct BlockedCase {
  std::string name;
  bool blocksOpening;  // in place before the store opens, so opening fails too
  // Takes the data folder by reference, because a case may point it somewhere else before the
  // store opens.
  std::function<void(StoreTest&, fs::path& dataDir)> block;
  std::function<void(StoreTest&, const fs::path& dataDir)> unblock;
};

void PrintTo(const BlockedCase& c, std::ostream* out) { *out << c.name; }

class BlockedStoreTest : public StoreTest, public ::testing::WithParamInterface<BlockedCase> {
 protected:
  void block() { GetParam().block(*this, dataDir_); }
  void unblock() { GetParam().unblock(*this, dataDir_); }

 public:
  // Public because the case table calls these from lambdas, which are no members and reach the
  // fixture through a cast.
  void lockFile() { holdWriteLock(); }
  void unlockFile() { releaseLock(); }
  void limitFileSize(rlim_t bytes) {
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &savedLimit_), 0);
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    rlimit limit = savedLimit_;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    limit.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    limited_ = true;
  }
  void restoreFileSize() {
    // Lets TearDown call this a second time after a test that restored the limit itself.
    if (!limited_) return;
    setrlimit(RLIMIT_FSIZE, &savedLimit_);
    signal(SIGXFSZ, previousHandler_);
    limited_ = false;
  }

 protected:
  void TearDown() override {
    // The limit and the signal handler belong to the whole process and would make later tests
    // fail, so they are restored even when the test stopped early.
    restoreFileSize();
    StoreTest::TearDown();
  }

  rlimit savedLimit_{};
  sighandler_t previousHandler_ = SIG_DFL;
  bool limited_ = false;
};

TEST_P(BlockedStoreTest, ServesFromMemoryReportsOnceAndSavesWhenTheDiskRecovers) {
  // Some obstacles must exist before the store opens, and the others need a database file that is
  // already there.
  if (GetParam().blocksOpening) block();
  auto store = openStore();
  if (!GetParam().blocksOpening) block();

  int observed = 0;
  store->setObserver([&](const std::string&, const StoredValue&) { ++observed; });
  store->setInt("coins", 5);
  store->setString("name", "ada");
  store->setInt("coins", 7);
  EXPECT_EQ(observed, 3);
  EXPECT_EQ(store->getInt("coins"), 7);
  EXPECT_EQ(store->getString("name"), "ada");
  EXPECT_TRUE(store->hasPendingWrites());
  // Three sets failed, but they are one problem and give one message.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_THAT(messages_[0], HasSubstr(dataDir_.string()));

  // The clock is now at 101.5, more than a second after the first failure, so this attempt really
  // reaches the disk.
  now_ += 1.5;
  store->retryPending();  // fails again, silently
  store->setInt("laps", 1);
  EXPECT_TRUE(store->hasPendingWrites());
  EXPECT_EQ(messages_.size(), 1u);

  unblock();
  // At 102.0 only half a second has passed since the attempt at 101.5, so the call must do nothing
  // although the disk works again. At 102.6 it is 1.1 seconds, and the values are written.
  now_ += 0.5;
  store->retryPending();
  EXPECT_TRUE(store->hasPendingWrites()) << "retried again before a second had passed";
  now_ += 0.6;
  store->retryPending();
  EXPECT_FALSE(store->hasPendingWrites());
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_THAT(messages_[1], HasSubstr("saving works again"));

  store.reset();
  auto reopened = openStore();
  // Only the latest value of each key is written: coins is 7, without a trace of the 5.
  std::vector<StoredEntry> expected = {{"coins", 7}, {"laps", 1}, {"name", std::string("ada")}};
  EXPECT_EQ(reopened->entries(), expected);
  EXPECT_EQ(messages_.size(), 2u);
  EXPECT_TRUE(asideFiles().empty()) << "a file that is merely unavailable must not be set aside";
}

INSTANTIATE_TEST_SUITE_P(
    Store, BlockedStoreTest,
    ::testing::Values(
        BlockedCase{"DataDirUnderARegularFile", true,
                    [](StoreTest&, fs::path& dataDir) {
                      fs::path blocker = dataDir.parent_path() / "blocker";
                      writeBytes(blocker, "a file where a directory should be");
                      dataDir = blocker / "zdrive";
                    },
                    [](StoreTest&, const fs::path& dataDir) { fs::remove(dataDir.parent_path()); }},
        BlockedCase{"DatabasePathIsADirectory", true,
                    [](StoreTest&, fs::path& dataDir) { fs::create_directories(dataDir / ProgressStore::kFileName / "inside"); },
                    [](StoreTest&, const fs::path& dataDir) { fs::remove_all(dataDir / ProgressStore::kFileName); }},
        BlockedCase{"LockedByAnotherWriter", false,
                    [](StoreTest& test, fs::path&) { static_cast<BlockedStoreTest&>(test).lockFile(); },
                    [](StoreTest& test, const fs::path&) { static_cast<BlockedStoreTest&>(test).unlockFile(); }},
        BlockedCase{"DiskFull", false,
                    [](StoreTest& test, fs::path&) { static_cast<BlockedStoreTest&>(test).limitFileSize(1024); },
                    [](StoreTest& test, const fs::path&) { static_cast<BlockedStoreTest&>(test).restoreFileSize(); }}),
    [](const auto& info) { return info.param.name; });

TEST_F(StoreTest, UnchangedValueNeedsNoWrite) {
  auto store = openStore();
  store->setInt("coins", 3);
  // The lock makes a write visible: an attempt to save would fail, stay pending and be reported.
  holdWriteLock();
  store->setInt("coins", 3);
  EXPECT_FALSE(store->hasPendingWrites());
  EXPECT_TRUE(messages_.empty());
  store->setString("coins", "3");
  EXPECT_TRUE(store->hasPendingWrites()) << "a change of type is a change";
}

TEST_F(StoreTest, ClosingMakesALastAttemptAtPendingWrites) {
  auto store = openStore();
  holdWriteLock();
  store->setInt("coins", 1);
  ASSERT_TRUE(store->hasPendingWrites());
  releaseLock();
  store.reset();  // well within the retry wait
  // The temporary store is closed at the end of the statement, so it does not hold the file when
  // the next one opens.
  EXPECT_EQ(openStore()->getInt("coins"), 1);

  store = openStore();
  holdWriteLock();
  store->setInt("coins", 2);
  // The last attempt meets the lock, so the 2 is lost with the store. The message has to say so,
  // and the file keeps the 1.
  store.reset();
  releaseLock();
  ASSERT_FALSE(messages_.empty());
  EXPECT_THAT(messages_.back(), HasSubstr("1 value could not be saved"));
  EXPECT_EQ(openStore()->getInt("coins"), 1);
}

// The menu writes its defaults when a key is absent. With the file unreadable at start every key
// is absent, so those defaults must give way to the saved values once the file can be read; a value
// changed after that first set is the player's and is newer than the file.
TEST_F(StoreTest, SavedValuesWinOverDefaultsSetWhileTheFileWasUnreadable) {
  // Writes a default only for an absent key, so a second call changes nothing once the keys are in
  // memory.
  auto menuDefaults = [](ProgressStore& store) {
    if (!store.hasKey("TotalCoins")) store.setInt("TotalCoins", 2000);
    if (!store.hasKey("Sound")) store.setString("Sound", "On");
  };
  struct Case {
    std::string name;
    std::function<void(ProgressStore&)> whileUnreadable;
    std::vector<StoredEntry> expected;
  } cases[] = {
      {"DefaultsGiveWay",
       [&](ProgressStore& store) {
         menuDefaults(store);
         menuDefaults(store);  // the next menu visit: the keys are there now
         // The file has no such key, so this value has nothing to give way to and is kept.
         store.setInt("menufirsrtime", 2);
       },
       {{"CarBuy", 3}, {"Sound", std::string("Off")}, {"TotalCoins", 777777}, {"menufirsrtime", 2}}},
      {"LaterChangesAreThePlayers",
       [&](ProgressStore& store) {
         menuDefaults(store);
         // The default 2000 becomes 2010, a gain of 10. Added to the saved 777777 this gives
         // 777787; writing 2010 over the saved total would lose the player's coins.
         store.setInt("TotalCoins", store.getInt("TotalCoins") + 10);
         store.setString("Sound", "Off");
         // Ends on the default text again, but a text has no difference to add up, so any later
         // change makes it the player's and it wins over the saved "Off".
         store.setString("Sound", "On");
       },
       // The coins earned on top of the default count on top of the saved total.
       {{"CarBuy", 3}, {"Sound", std::string("On")}, {"TotalCoins", 777787}}},
      {"ANumberChangedBackGivesWay",
       [&](ProgressStore& store) {
         menuDefaults(store);
         store.setInt("TotalCoins", 2500);
         // Back at 2000 the difference from the default is 0, so the saved 777777 stands
         // unchanged.
         store.setInt("TotalCoins", 2000);
       },
       {{"CarBuy", 3}, {"Sound", std::string("Off")}, {"TotalCoins", 777777}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder, so no values from the case before are found in the file.
    dataDir_ = root_ / c.name;
    messages_.clear();
    {
      // The block closes this store before the exclusive lock is taken, which could not be had
      // while it was open.
      auto store = openStore();
      store->setInt("TotalCoins", 777777);
      store->setString("Sound", "Off");
      store->setInt("CarBuy", 3);
    }
    // Exclusive locking mode keeps every other connection out, readers included.
    holdWriteLock("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT");
    auto store = openStore();
    c.whileUnreadable(*store);
    EXPECT_EQ(messages_.size(), 1u);

    releaseLock();
    // Longer than the one-second wait between attempts, so the next call does try the file.
    now_ += 2;
    store->retryPending();
    EXPECT_FALSE(store->hasPendingWrites());
    EXPECT_EQ(store->entries(), c.expected) << "what the game reads from now on";
    store.reset();
    EXPECT_EQ(openStore()->entries(), c.expected) << "what the file holds";
    EXPECT_TRUE(asideFiles().empty());
  }
}

// Root reads and writes whatever the permissions say. Another file-system user meets them as a
// player would; fsuid is per thread, and the store's checkpoint thread starts only once writable.
class OtherFileSystemUser {
 public:
  // setfsuid returns the previous user, which the destructor puts back. The value -1 marks a run
  // without root, where permissions already apply and nothing was changed.
  OtherFileSystemUser() : previous_(geteuid() == 0 ? setfsuid(65534) : -1) {}
  // Must run on the thread that made the object, because the change holds for that thread alone.
  ~OtherFileSystemUser() {
    if (previous_ >= 0) setfsuid(static_cast<uid_t>(previous_));
  }

 private:
  int previous_;
};

TEST_F(StoreTest, ReadOnlyDataDirServesTheSavedValuesAndKeepsNewOnesUntilItIsWritable) {
  {
    auto store = openStore();
    store->setInt("TotalCoins", 777777);
    store->setString("Sound", "Off");
  }
  // mkdtemp creates the folder for its owner only, so the other user needs 0755 here to reach the
  // data folder at all.
  fs::permissions(root_, fs::perms(0755));
  fs::permissions(dataDir_, fs::perms(0555));
  // An optional lets the test end the other identity in the middle, by reset, and not at the end
  // of the block.
  std::optional<OtherFileSystemUser> player;
  player.emplace();
  auto store = openStore();
  EXPECT_EQ(store->getInt("TotalCoins"), 777777);
  EXPECT_EQ(store->getString("Sound"), "Off");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_THAT(messages_[0], HasSubstr("can only be read"));
  EXPECT_THAT(messages_[0], HasSubstr("serving its 2 values"));

  // The saved value is served although the folder is read-only, so the key exists and the default
  // must not be set. Adding 10 gives 777787.
  if (!store->hasKey("TotalCoins")) store->setInt("TotalCoins", 2000);
  store->setInt("TotalCoins", store->getInt("TotalCoins") + 10);
  store->setInt("CarBuy", 1);
  EXPECT_EQ(store->getInt("TotalCoins"), 777787);
  EXPECT_TRUE(store->hasPendingWrites());
  now_ += 2;
  store->retryPending();
  EXPECT_EQ(messages_.size(), 1u) << "reported once";
  // Reading a database that uses a write-ahead log normally creates files beside it, so the
  // listing shows that this way of opening left none.
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dataDir_)) files.push_back(entry.path().filename());
  EXPECT_EQ(files, std::vector<fs::path>{ProgressStore::kFileName}) << "no log, index or lock file was made";

  // Ended before the permissions change, since the other user does not own the folder and could
  // not alter it.
  player.reset();
  fs::permissions(dataDir_, fs::perms(0755));
  now_ += 2;
  store->retryPending();
  EXPECT_FALSE(store->hasPendingWrites());
  ASSERT_EQ(messages_.size(), 2u);
  // The two are TotalCoins and CarBuy; Sound was not changed and needs no write.
  EXPECT_THAT(messages_[1], HasSubstr("saving works again; wrote 2 values"));
  store.reset();
  std::vector<StoredEntry> expected = {{"CarBuy", 1}, {"Sound", std::string("Off")}, {"TotalCoins", 777787}};
  EXPECT_EQ(openStore()->entries(), expected);
}

// A game stopped mid-play leaves its last values in the log; a read-only directory cannot hold
// the index SQLite reads a log through.
TEST_F(StoreTest, ReadOnlyDataDirServesTheValuesStillOnlyInTheLog) {
  store_files::leaveValuesInTheLog(dataDir_, {{"TotalCoins", 2000}, {"CarBuy", 1}}, {{"TotalCoins", 777777}, {"Sound", "Off"}});
  ASSERT_TRUE(fs::exists(withSuffix(dbFile(), "-wal")));
  fs::permissions(root_, fs::perms(0755));
  fs::permissions(dataDir_, fs::perms(0555));
  {
    OtherFileSystemUser player;
    auto store = openStore();
    std::vector<StoredEntry> expected = {{"CarBuy", 1}, {"Sound", std::string("Off")}, {"TotalCoins", 777777}};
    EXPECT_EQ(store->entries(), expected);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_THAT(messages_[0], HasSubstr("serving its 3 values"));
    store->setInt("TotalCoins", store->getInt("TotalCoins") + 10);
    EXPECT_EQ(store->getInt("TotalCoins"), 777787);
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dataDir_)) files.push_back(entry.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<fs::path>{ProgressStore::kFileName, "progress.sqlite-wal"})) << "nothing was made or changed";
  fs::permissions(dataDir_, fs::perms(0755));
}

TEST_F(StoreTest, DefaultDiagnosticsWriteOneLineToStderr) {
  writeBytes(root_ / "blocker", "");
  ::testing::internal::CaptureStderr();
  {
    // The empty callback selects the default output, and the path lies below a regular file, so
    // opening fails and every retry does too.
    auto store = ProgressStore::open(root_ / "blocker" / "zdrive", {}, [this] { return now_; });
    store->setInt("coins", 1);
    now_ += 5;
    store->retryPending();
  }
  // The store was destroyed in the block above while the capture was still running, so its report
  // about the lost value is part of the text.
  std::string output = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(output, StartsWith("zdrive: store: cannot create "));
  // One problem report, then the one about the value lost at exit.
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2) << output;
}

// --- two copies of the game on one file --------------------------------------------------------

// Both copies opened the file before either wrote; `a` then `b` act on what they read then.
TEST_F(StoreTest, TwoStoresOnOneFileKeepBothChangesOrSayTheGameIsOpenElsewhere) {
  auto addCoins = [](int32_t amount) {
    return [amount](ProgressStore& s) {
      if (!s.hasKey("TotalCoins")) s.setInt("TotalCoins", 2000);  // the menu's default
      s.setInt("TotalCoins", s.getInt("TotalCoins") + amount);
    };
  };
  auto setInt = [](const char* key, int32_t value) { return [=](ProgressStore& s) { s.setInt(key, value); }; };
  auto setText = [](const char* key, const char* value) { return [=](ProgressStore& s) { s.setString(key, value); }; };
  struct Case {
    std::string name;
    std::vector<StoredEntry> before;
    std::function<void(ProgressStore&)> a, b;
    std::vector<StoredEntry> expected;
    std::string conflict;  // what `b` says, if anything
  } cases[] = {
      {"CoinsEarnedInBothAddUp", {{"TotalCoins", 2000}}, addCoins(300), addCoins(100), {{"TotalCoins", 2400}}, ""},
      {"CoinsSpentInOneAndEarnedInTheOther", {{"TotalCoins", 2000}}, addCoins(-1500), addCoins(320), {{"TotalCoins", 820}}, ""},
      {"BothStartedOnAnEmptyFile", {}, addCoins(320), addCoins(100), {{"TotalCoins", 2420}}, ""},
      {"TheNewestTextWins",
       {{"Controls", "buttons"}},
       setText("Controls", "tilt"),
       setText("Controls", "wheel"),
       {{"Controls", std::string("wheel")}},
       ""},
      {"TheSameNumberInBoth", {{"CarBuy", 1}}, setInt("CarBuy", 2), setInt("CarBuy", 2), {{"CarBuy", 2}}, ""},
      {"ANumberChangedInBothKeepsTheFirst",
       {{"CarBuy", 1}},
       setInt("CarBuy", 3),
       setInt("CarBuy", 2),
       {{"CarBuy", 3}},
       "the game is open elsewhere and changed CarBuy there"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dataDir_ = root_ / c.name;
    if (!c.before.empty()) store_files::writeStore(dataDir_, c.before);
    std::vector<std::string> saidByA, saidByB;
    auto a = ProgressStore::open(
        dataDir_, [&](const std::string& m) { saidByA.push_back(m); }, [this] { return now_; });
    auto b = ProgressStore::open(
        dataDir_, [&](const std::string& m) { saidByB.push_back(m); }, [this] { return now_; });
    c.a(*a);
    c.b(*b);
    EXPECT_FALSE(a->hasPendingWrites() || b->hasPendingWrites());
    EXPECT_EQ(b->entries(), c.expected) << "b reads what it wrote";
    EXPECT_TRUE(saidByA.empty()) << saidByA.front();
    if (c.conflict.empty()) {
      EXPECT_TRUE(saidByB.empty()) << saidByB.front();
    } else {
      ASSERT_EQ(saidByB.size(), 1u);
      EXPECT_THAT(saidByB[0], HasSubstr(c.conflict));
    }
    now_ += ProgressStore::kRefreshIntervalSeconds;
    a->refreshFromFile();
    EXPECT_EQ(a->entries(), c.expected) << "a reads what b wrote";
    a.reset();
    b.reset();
    EXPECT_EQ(openStore()->entries(), c.expected) << "what the file holds";
  }
}

TEST_F(StoreTest, TwoStoresRecordingBestsOfOneLevelKeepEveryRecord) {
  auto a = openStore();
  auto b = openStore();
  a->recordBest({"Level1", 300, 40000, 2, 2});
  b->recordBest({"Level1", 200, 30000, 3, 1});  // b has not seen a's
  EXPECT_FALSE(a->hasPendingWrites() || b->hasPendingWrites());
  const LevelBest both{"Level1", 300, 30000, 3, 2};
  now_ += ProgressStore::kRefreshIntervalSeconds;
  a->refreshFromFile();
  EXPECT_EQ(a->best("Level1"), both);
  a.reset();
  b.reset();
  EXPECT_EQ(openStore()->best("Level1"), both);
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

TEST_F(StoreTest, EachStoreSeesTheOthersChangesWithinASecondWithItsOwnUnsavedChangeOnTop) {
  store_files::writeStore(dataDir_, {{"TotalCoins", 2000}, {"Sound", "On"}});
  auto other = ProgressStore::open(
      dataDir_, [](const std::string&) {}, [this] { return now_; });
  auto store = openStore();
  store->refreshFromFile();
  other->setInt("TotalCoins", 2300);
  other->setString("Sound", "Off");
  other->setInt("CarBuy", 2);
  holdWriteLock();
  store->setInt("TotalCoins", store->getInt("TotalCoins") + 10);  // kept in memory: the file is locked
  ASSERT_TRUE(store->hasPendingWrites());
  now_ += 0.2;
  store->refreshFromFile();
  EXPECT_EQ(store->getInt("TotalCoins"), 2010) << "looked again too soon";
  now_ += ProgressStore::kRefreshIntervalSeconds;
  store->refreshFromFile();
  std::vector<StoredEntry> expected = {{"CarBuy", 2}, {"Sound", std::string("Off")}, {"TotalCoins", 2310}};
  EXPECT_EQ(store->entries(), expected);
  releaseLock();
  now_ += ProgressStore::kRetryIntervalSeconds;
  store->retryPending();
  EXPECT_FALSE(store->hasPendingWrites());
  store.reset();
  EXPECT_EQ(openStore()->entries(), expected);
}

// Two processes adding coins as fast as they can, each read-add-write a transaction of its own.
TEST_F(StoreTest, TwoProcessesAddingCoinsAtOnceLoseNone) {
  store_files::writeStore(dataDir_, {{"TotalCoins", 2000}});
  constexpr int kAdds = 1500;
  std::vector<pid_t> children;
  for (int n = 0; n < 2; ++n) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = ProgressStore::open(dataDir_, [](const std::string&) {});
      for (int i = 0; i < kAdds; ++i) {
        store->refreshFromFile();
        store->setInt("TotalCoins", store->getInt("TotalCoins") + 1);
        for (int wait = 0; store->hasPendingWrites(); ++wait) {  // the other holding the lock just then
          if (wait == 5000) _exit(2);
          usleep(1000);
          store->flush();
        }
      }
      _exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  EXPECT_EQ(openStore()->getInt("TotalCoins"), 2000 + 2 * kAdds);
}

// --- files that are not ours ----------------------------------------------------------------

struct UnusableCase {
  std::string name;
  // Puts the unusable file at the given path. The folder already exists when this is called.
  std::function<void(StoreTest&, const fs::path& file)> make;
};

void PrintTo(const UnusableCase& c, std::ostream* out) { *out << c.name; }

class UnusableFileTest : public StoreTest, public ::testing::WithParamInterface<UnusableCase> {
 public:
  // A store file written by the game itself, then changed by hand.
  void writeRealStore(const std::string& change) {
    {
      // The block closes the store, so the change below works on a complete file with no other
      // connection open.
      auto store = openStore();
      for (int i = 0; i < 200; ++i) store->setString("key" + std::to_string(i), std::string(100, 'x'));
    }
    if (!change.empty()) runSql(dbFile(), change);
  }
};

TEST_P(UnusableFileTest, IsMovedAsideUntouchedAndTheStoreStartsAfresh) {
  fs::create_directories(dataDir_);
  GetParam().make(*this, dbFile());
  // Preparing the file may have opened a real store, and only the messages of the next opening
  // count.
  messages_.clear();
  // Taken before the store sees the file, so the comparison below shows that moving it changed no
  // byte.
  const std::string original = readBytes(dbFile());
  const bool hasLog = fs::exists(withSuffix(dbFile(), "-wal"));
  const std::string log = hasLog ? readBytes(withSuffix(dbFile(), "-wal")) : "";

  auto store = openStore();
  const fs::path aside = withSuffix(dbFile(), ".corrupt-1");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_THAT(messages_[0], HasSubstr(aside.string()));
  EXPECT_EQ(readBytes(aside), original);
  if (hasLog) {
    // The log has to move with its database and keep the matching name, or SQLite would not find
    // the rows that exist only there.
    EXPECT_EQ(readBytes(withSuffix(aside, "-wal")), log);
  }
  EXPECT_TRUE(store->entries().empty());

  store->setInt("coins", 4);
  EXPECT_FALSE(store->hasPendingWrites());
  store.reset();
  auto reopened = openStore();
  EXPECT_EQ(reopened->getInt("coins"), 4);
  EXPECT_EQ(reopened->entries().size(), 1u) << "nothing of the old file leaked into the fresh one";
  EXPECT_EQ(messages_.size(), 1u);
  // With a log, two files are set aside, the database and its -wal.
  EXPECT_EQ(asideFiles().size(), hasLog ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Store, UnusableFileTest,
    ::testing::Values(
        UnusableCase{"GarbageBytes", [](StoreTest&, const fs::path& file) { writeBytes(file, pseudoRandomBytes(8192)); }},
        UnusableCase{"ShortTextFile", [](StoreTest&, const fs::path& file) { writeBytes(file, "coins=3\n"); }},
        UnusableCase{"AnotherProgramsDatabase",
                     [](StoreTest&, const fs::path& file) {
                       runSql(file, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
                     }},
        UnusableCase{"AnotherProgramsDatabaseWithUnmergedLog",
                     [](StoreTest&, const fs::path& file) {
                       // Copied while its writer still had the log open, so the rows live only in the -wal.
                       fs::path scratch = file.parent_path().parent_path() / "other.db";
                       sqlite3* db = nullptr;
                       ASSERT_EQ(sqlite3_open(scratch.c_str(), &db), SQLITE_OK);
                       ASSERT_EQ(sqlite3_exec(db,
                                              "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                                              "CREATE TABLE scores(name TEXT); INSERT INTO scores VALUES('a')",
                                              nullptr, nullptr, nullptr),
                                 SQLITE_OK);
                       fs::copy_file(scratch, file);
                       fs::copy_file(withSuffix(scratch, "-wal"), withSuffix(file, "-wal"));
                       sqlite3_close(db);
                     }},
        UnusableCase{"NewerSchemaVersion",
                     [](StoreTest& test, const fs::path&) {
                       static_cast<UnusableFileTest&>(test).writeRealStore("PRAGMA user_version = 2");
                     }},
        UnusableCase{
            "ProgressTableMissing",
            [](StoreTest& test, const fs::path&) { static_cast<UnusableFileTest&>(test).writeRealStore("DROP TABLE progress"); }},
        UnusableCase{"ProgressTableChanged",
                     [](StoreTest& test, const fs::path&) {
                       static_cast<UnusableFileTest&>(test).writeRealStore("ALTER TABLE progress ADD COLUMN extra ANY");
                     }}),
    [](const auto& info) { return info.param.name; });

// --- damaged files --------------------------------------------------------------------------

struct DamagedCase {
  std::string name;
  // May also edit the list of written entries, so that it still names what the file is meant to
  // hold after the change.
  std::function<void(const fs::path& file, std::vector<StoredEntry>& written)> damage;
  // True when the damage spares the rows, so all of them must come back. False expects some but
  // not all.
  bool everyRowReadable;
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class DamagedFileTest : public StoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, WhatCanBeReadIsKeptAndTheFileIsMovedAsideUntouched) {
  std::vector<StoredEntry> written = store_files::manyEntries(200);
  store_files::writeStore(dataDir_, written);
  GetParam().damage(dbFile(), written);
  const std::string original = readBytes(dbFile());

  auto store = openStore();
  const fs::path aside = withSuffix(dbFile(), ".corrupt-1");
  EXPECT_EQ(readBytes(aside), original);
  const auto salvaged = store->entries();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_THAT(messages_[0], HasSubstr("is damaged"));
  EXPECT_THAT(messages_[0], HasSubstr(aside.string()));
  std::sort(written.begin(), written.end(), [](auto& a, auto& b) { return a.key < b.key; });
  if (GetParam().everyRowReadable) {
    EXPECT_EQ(salvaged, written);
    EXPECT_THAT(messages_[0], HasSubstr("salvaged all " + std::to_string(written.size()) + " values"));
  } else {
    EXPECT_THAT(messages_[0], HasSubstr("salvaged " + std::to_string(salvaged.size()) + " values (the rest"));
    EXPECT_LT(salvaged.size(), written.size());
    EXPECT_FALSE(salvaged.empty());
    EXPECT_TRUE(std::includes(written.begin(), written.end(), salvaged.begin(), salvaged.end(), [](auto& a, auto& b) {
      return a.key < b.key || (a.key == b.key && a.value < b.value);
    })) << "every salvaged value is the one written";
  }
  EXPECT_FALSE(store->hasPendingWrites());
  store->setInt("coins", 4);
  store.reset();
  auto reopened = openStore();
  auto expected = salvaged;
  expected.insert(expected.begin(), {"coins", 4});
  EXPECT_EQ(reopened->entries(), expected) << "the salvaged values live in the fresh file";
  EXPECT_EQ(messages_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Store, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"OneRowPage",
                    [](const fs::path& file, std::vector<StoredEntry>&) { ASSERT_TRUE(store_files::overwriteOneRowPage(file)); },
                    false},
        DamagedCase{"FreePages",
                    [](const fs::path& file, std::vector<StoredEntry>& written) {
                      // The rows still read fine; only a full check sees the broken free list that
                      // a later write would trip over.
                      runSql(file, "DELETE FROM progress WHERE key > 'key1'");
                      std::erase_if(written, [](auto& entry) { return entry.key > "key1"; });
                      std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
                      unsigned char header[100];
                      bytes.read(reinterpret_cast<char*>(header), sizeof header);
                      uint32_t pageSize = uint32_t(header[16]) << 8 | header[17];  // big-endian
                      uint32_t trunk = uint32_t(header[32]) << 24 | header[33] << 16 | header[34] << 8 | header[35];
                      ASSERT_GT(trunk, 1u) << "no free pages to damage";
                      bytes.seekp(std::streamoff(trunk - 1) * pageSize);
                      bytes << std::string(pageSize, '\xff');
                    },
                    true},
        DamagedCase{"Truncated",
                    [](const fs::path& file, std::vector<StoredEntry>&) { fs::resize_file(file, fs::file_size(file) / 2); },
                    false}),
    [](const auto& info) { return info.param.name; });

// The salvaged values go into a file of their own first, which one rename puts in place.
TEST_F(StoreTest, ASalvageCutShortIsFinishedOnTheNextStart) {
  const fs::path staged = withSuffix(dbFile(), ".salvage");
  // Killed after the damaged file went aside: the staged file is complete and is taken up.
  store_files::writeStore(dataDir_, {{"TotalCoins", 777777}});
  // Recreates the moment between the two renames: the main file is gone, the staged one is
  // complete and the damaged one is already aside.
  fs::rename(dbFile(), staged);
  writeBytes(withSuffix(dbFile(), ".corrupt-1"), "the damaged file");
  EXPECT_EQ(openStore()->entries(), (std::vector<StoredEntry>{{"TotalCoins", 777777}}));
  EXPECT_FALSE(fs::exists(staged));

  // Killed while staging: the damaged file is still there, so the salvage starts over.
  fs::remove_all(dataDir_);
  store_files::writeStore(dataDir_, store_files::manyEntries(200));
  ASSERT_TRUE(store_files::overwriteOneRowPage(dbFile()));
  store_files::writeStore(root_ / "other", {{"stale", 1}});
  // The leftover is a readable store of its own, so it cannot be told apart by its content. The
  // main file still being there is what says that it must be discarded, and the key "stale" would
  // show if it were used.
  fs::copy_file(root_ / "other" / ProgressStore::kFileName, staged);
  auto store = openStore();
  EXPECT_FALSE(store->hasKey("stale"));
  // Shows that the salvage ran again from the damaged file and did not simply begin empty.
  EXPECT_TRUE(store->hasKey("key0"));
  EXPECT_FALSE(fs::exists(staged));
  EXPECT_EQ(asideFiles().size(), 1u);
}

TEST_F(StoreTest, SetAsideTakesTheNextFreeNumber) {
  fs::create_directories(dataDir_);
  writeBytes(dbFile(), pseudoRandomBytes(4096));
  writeBytes(withSuffix(dbFile(), ".corrupt-1"), "first");
  writeBytes(withSuffix(dbFile(), ".corrupt-2"), "second");
  auto store = openStore();
  // Neither earlier file may be overwritten, as each could be the only copy of a player's values.
  EXPECT_EQ(readBytes(withSuffix(dbFile(), ".corrupt-1")), "first");
  EXPECT_EQ(readBytes(withSuffix(dbFile(), ".corrupt-2")), "second");
  EXPECT_EQ(readBytes(withSuffix(dbFile(), ".corrupt-3")), pseudoRandomBytes(4096));
}

// --- data directory -------------------------------------------------------------------------

TEST(SaveFolder, FollowsXdgDataHomeThenHomeThenTheAccount) {
  using Env = SaveFolder::Environment;
  // The environment is passed in, so this table leaves the variables of the process alone. An
  // absolute XDG path comes first, then a home that is set and not empty, then the account's
  // folder, and with none of them a name relative to the current folder.
  struct Case {
    Env env;
    fs::path expected;
  } cases[] = {
      {{"/srv/data", "/home/ada", {}}, "/srv/data/zdrive"},
      {{"/srv/data/", "/home/ada", {}}, "/srv/data/zdrive"},
      {{std::nullopt, "/home/ada", {}}, "/home/ada/.local/share/zdrive"},
      {{"", "/home/ada", {}}, "/home/ada/.local/share/zdrive"},
      {{"relative/data", "/home/ada", {}}, "/home/ada/.local/share/zdrive"},  // relative: ignored
      {{std::nullopt, std::nullopt, "/home/acct"}, "/home/acct/.local/share/zdrive"},
      {{std::nullopt, "", "/home/acct"}, "/home/acct/.local/share/zdrive"},
      {{std::nullopt, std::nullopt, std::nullopt}, "zdrive-data"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SaveFolder::locate(c.env), c.expected)
        << c.env.xdgDataHome.value_or("(unset)") << " " << c.env.home.value_or("(unset)");
}

// The game makes its folder through SDL_GetPrefPath; the listing names it without making it.
// Both must land on the same folder, and only the first may touch the disk.
TEST(SaveFolder, WhatTheGameMakesIsWhatTheListingNames) {
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  auto assign = [](const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  };
  const auto savedXdg = saved("XDG_DATA_HOME");
  const auto savedHome = saved("HOME");
  const fs::path root = fs::temp_directory_path() / ("zdrive-savefolder-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "home");
  struct Case {
    std::optional<std::string> xdg, home;
  } cases[] = {
      {(root / "xdg").string(), (root / "home").string()},
      {(root / "xdg2").string() + "/", (root / "home").string()},
      {std::nullopt, (root / "home").string()},
      {"relative-xdg", (root / "home").string()},
      {"", (root / "home").string()},
  };
  for (const auto& c : cases) {
    assign("XDG_DATA_HOME", c.xdg);
    assign("HOME", c.home);
    const std::string label = c.xdg.value_or("(unset)");
    const fs::path named = SaveFolder::locate();
    EXPECT_FALSE(fs::exists(named)) << label << ": locating made " << named;
    const fs::path made = SaveFolder::make();
    EXPECT_EQ(made, named) << label;
    EXPECT_TRUE(fs::is_directory(made)) << label;
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << label;
    EXPECT_EQ(SaveFolder::make(), made) << label << ": a second start";
    EXPECT_FALSE(fs::exists("relative-xdg")) << "a relative XDG_DATA_HOME is no folder of saves";
    fs::remove_all(made);
  }
  assign("XDG_DATA_HOME", savedXdg);
  assign("HOME", savedHome);
  fs::remove_all(root);
}
