#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "KilledWriter.h"
#include "StoreFiles.h"
#include "platform/replay/RunArchive.h"
#include "platform/replay/RunCodec.h"
#include "platform/store/ProgressStore.h"

using namespace zd;
using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

namespace {

void runSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

class BestsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zdrive-bests-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    dataDir_ = root_ / "data";
  }
  void TearDown() override {
    if (lockHolder_) {
      sqlite3_exec(lockHolder_, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(lockHolder_);
    }
    fs::remove_all(root_);
  }
  std::unique_ptr<ProgressStore> openStore() {
    return ProgressStore::open(
        dataDir_, [this](const std::string& message) { messages_.push_back(message); }, [this] { return now_; });
  }
  fs::path dbFile() const { return dataDir_ / ProgressStore::kFileName; }

  fs::path root_, dataDir_;
  std::vector<std::string> messages_;
  double now_ = 100;
  sqlite3* lockHolder_ = nullptr;
};

}  // namespace

TEST_F(BestsStoreTest, FinishesJoinFigureByFigureAndSurviveReopeningWithoutTouchingTheKeys) {
  {
    auto store = openStore();
    int observed = 0;
    store->setObserver([&](const std::string&, const StoredValue&) { ++observed; });
    store->setInt("TotalCoins", 2000);
    observed = 0;
    EXPECT_TRUE(store->recordBest({"Level1", 30, 61000, 40, 1})) << "a first finish is a best";
    EXPECT_FALSE(store->recordBest({"Level1", 20, 70000, 10, 0})) << "worse in every figure";
    EXPECT_TRUE(store->recordBest({"Level1", 10, 52000, 90, 0})) << "faster and healthier, fewer coins";
    EXPECT_TRUE(store->recordBest({"Level2", 50, 80000, 100, 3}));
    EXPECT_EQ(observed, 0) << "bests are no keys the game watches";
    EXPECT_FALSE(store->hasPendingWrites());
  }
  auto store = openStore();
  EXPECT_EQ(store->best("Level1"), (LevelBest{"Level1", 30, 52000, 90, 1}));
  EXPECT_EQ(store->best("Level3"), std::nullopt);
  EXPECT_EQ(store->bests().size(), 2u);
  EXPECT_EQ(store->entries(), (std::vector<StoredEntry>{{"TotalCoins", 2000}}));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(BestsStoreTest, ABestRecordedWhileTheDiskRefusesIsWrittenWhenItRecovers) {
  auto store = openStore();
  ASSERT_EQ(sqlite3_open(dbFile().c_str(), &lockHolder_), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(lockHolder_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->recordBest({"Level4", 40, 90000, 60, 2});
  EXPECT_TRUE(store->hasPendingWrites());
  EXPECT_EQ(store->best("Level4")->coins, 40) << "served from memory meanwhile";
  sqlite3_exec(lockHolder_, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(lockHolder_);
  lockHolder_ = nullptr;
  now_ += ProgressStore::kRetryIntervalSeconds;
  store->retryPending();
  EXPECT_FALSE(store->hasPendingWrites());
  store.reset();
  EXPECT_EQ(openStore()->best("Level4"), (LevelBest{"Level4", 40, 90000, 60, 2}));
}

// A file written before bests existed has no table for them: it opens as it is and gets one.
TEST_F(BestsStoreTest, AFileFromBeforeBestsOpensAndTakesThem) {
  store_files::writeStore(dataDir_, {{"TotalCoins", 2500}});
  runSql(dbFile(), "DROP TABLE bests");
  {
    auto store = openStore();
    EXPECT_EQ(store->getInt("TotalCoins"), 2500);
    EXPECT_TRUE(store->bests().empty());
    store->recordBest({"Level1", 10, 45000, 100, 0});
  }
  auto store = openStore();
  EXPECT_EQ(store->best("Level1")->millis, 45000);
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// --- process kill ---------------------------------------------------------------------------

TEST_F(BestsStoreTest, ABestWhoseRecordReturnedSurvivesTheProcessBeingKilled) {
  for (int killAfter : {1, 400}) {
    SCOPED_TRACE("killed after " + std::to_string(killAfter) + " confirmed bests");
    const std::optional<int32_t> last = killed_writer::lastConfirmed(killAfter, [&](const killed_writer::Confirm& confirm) {
      auto store = ProgressStore::open(dataDir_, [](const std::string&) {});
      auto saved = store->best("Level1");
      for (int32_t coins = saved ? saved->coins + 1 : 1;; ++coins) {
        // Every finish better in coins and time; a key written between them as the game would.
        if (!store->recordBest({"Level1", coins, 10'000'000 - coins, coins % 100, coins % 4})) _exit(4);
        store->setInt("TotalCoins", coins);
        if (store->hasPendingWrites()) _exit(2);
        confirm(coins);
      }
    });
    ASSERT_TRUE(last);
    const int32_t confirmed = *last;

    auto store = openStore();
    auto best = store->best("Level1");
    ASSERT_TRUE(best);
    EXPECT_GE(best->coins, confirmed);
    EXPECT_LE(best->coins, confirmed + 1) << "at most the record in flight when killed";
    EXPECT_EQ(best->millis, 10'000'000 - best->coins) << "one finish's figures, written together";
    EXPECT_GE(store->getInt("TotalCoins"), confirmed);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
  }
}

// --- damaged bests --------------------------------------------------------------------------

struct DamagedBestsCase {
  std::string name;
  std::string sql;  // run on the file by another connection
  std::vector<std::string> levelsLeft;
  std::string report;
};

void PrintTo(const DamagedBestsCase& c, std::ostream* out) { *out << c.name; }

class DamagedBestsTest : public BestsStoreTest, public ::testing::WithParamInterface<DamagedBestsCase> {};

TEST_P(DamagedBestsTest, IsDroppedWithOneReportAndTheRestOfTheProgressStays) {
  {
    auto store = openStore();
    store->setInt("TotalCoins", 3100);
    store->setString("Sound", "Off");
    store->recordBest({"Level1", 30, 60000, 50, 1});
    store->recordBest({"Level2", 40, 70000, 60, 2});
  }
  runSql(dbFile(), GetParam().sql);
  {
    auto store = openStore();
    EXPECT_EQ(store->entries(), (std::vector<StoredEntry>{{"Sound", std::string("Off")}, {"TotalCoins", 3100}}));
    std::vector<std::string> levels;
    for (const auto& best : store->bests()) levels.push_back(best.level);
    EXPECT_EQ(levels, GetParam().levelsLeft);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_THAT(messages_[0], HasSubstr(GetParam().report));
    store->recordBest({"Level3", 5, 99000, 1, 0});
  }
  messages_.clear();
  auto store = openStore();
  EXPECT_TRUE(store->best("Level3")) << "new bests are still kept";
  EXPECT_EQ(store->getInt("TotalCoins"), 3100);
}

INSTANTIATE_TEST_SUITE_P(
    Bests, DamagedBestsTest,
    ::testing::Values(
        DamagedBestsCase{
            "NegativeTime", "UPDATE bests SET millis = -5 WHERE level = 'Level1'", {"Level2"}, "dropped 1 best that is damaged"},
        DamagedBestsCase{
            "MedalPastGold", "UPDATE bests SET medal = 7 WHERE level = 'Level2'", {"Level1"}, "dropped 1 best that is damaged"},
        DamagedBestsCase{"HugeAndEmpty",
                         "UPDATE bests SET coins = 99999999999 WHERE level = 'Level1'; "
                         "INSERT INTO bests VALUES('', 1, 1, 1, 1)",
                         {"Level2"},
                         "dropped 2 bests that are damaged"},
        DamagedBestsCase{"TableOfAnotherLayout",
                         "DROP TABLE bests; CREATE TABLE bests(level TEXT PRIMARY KEY, note TEXT) WITHOUT ROWID",
                         {},
                         "dropped the bests"}),
    [](const auto& info) { return info.param.name; });

// --- kept runs ------------------------------------------------------------------------------

namespace {

// A won run of `level` with `coins`: its figures come back from its bytes.
Run wonRun(const std::string& level, int32_t coins) {
  Run run;
  run.level = level;
  run.outcome = Run::Outcome::Win;
  run.coins = coins;
  run.seconds = 100.0f - float(coins % 50);
  run.steps = {{1.0 / 60, uint32_t(60 + coins)}};
  return run;
}

}  // namespace

TEST_F(BestsStoreTest, AKeptRunWhoseKeepReturnedSurvivesTheProcessBeingKilled) {
  for (int killAfter : {1, 200}) {
    SCOPED_TRACE("killed after " + std::to_string(killAfter) + " confirmed runs");
    const std::optional<int32_t> last = killed_writer::lastConfirmed(killAfter, [&](const killed_writer::Confirm& confirm) {
      auto store = ProgressStore::open(dataDir_, [](const std::string&) {});
      RunArchive archive(*store, [](const std::string&) { _exit(4); });
      const auto kept = archive.find("last");
      for (int32_t coins = kept ? kept->coins + 1 : 1;; ++coins) {
        archive.keep(wonRun("Level1", coins));  // each one the level's last and, with more coins, its best
        store->setInt("TotalCoins", coins);
        if (store->hasPendingWrites()) _exit(2);
        confirm(coins);
      }
    });
    ASSERT_TRUE(last);
    auto store = openStore();
    RunArchive archive(*store, [this](const std::string& message) { messages_.push_back(message); });
    for (const char* which : {"last", "best:Level1"}) {
      const auto run = archive.find(which);
      ASSERT_TRUE(run) << which;
      EXPECT_GE(run->coins, *last) << which;
      EXPECT_LE(run->coins, *last + 1) << which << ": at most the run in flight when killed";
      EXPECT_EQ(*run, wonRun("Level1", run->coins)) << which << ": the whole run, as kept";
    }
    EXPECT_GE(store->getInt("TotalCoins"), *last);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
  }
}

struct DamagedRunCase {
  std::string name;
  std::string sql;                // run on the file by another connection
  std::vector<std::string> left;  // "kind:level" of the runs still found
  std::string report;
};

void PrintTo(const DamagedRunCase& c, std::ostream* out) { *out << c.name; }

class DamagedRunTest : public BestsStoreTest, public ::testing::WithParamInterface<DamagedRunCase> {
 protected:
  std::vector<std::string> found(RunArchive& archive) {
    std::vector<std::string> all;
    for (const char* which : {"last", "best:Level1", "best:Level2"})
      if (archive.find(which)) all.push_back(which);
    return all;
  }
};

TEST_P(DamagedRunTest, IsDroppedWithOneReportAndTheRestOfTheProgressStays) {
  auto report = [this](const std::string& message) { messages_.push_back(message); };
  {
    auto store = openStore();
    RunArchive archive(*store, report);
    store->setInt("TotalCoins", 3100);
    store->recordBest({"Level1", 30, 60000, 50, 1});
    archive.keep(wonRun("Level2", 40));
    archive.keep(wonRun("Level1", 30));
  }
  runSql(dbFile(), GetParam().sql);
  {
    auto store = openStore();
    RunArchive archive(*store, report);
    EXPECT_EQ(found(archive), GetParam().left);
    ASSERT_EQ(messages_.size(), 1u) << messages_.back();
    EXPECT_THAT(messages_[0], HasSubstr(GetParam().report));
    EXPECT_EQ(store->entries(), (std::vector<StoredEntry>{{"TotalCoins", 3100}}));
    EXPECT_EQ(store->best("Level1"), (LevelBest{"Level1", 30, 60000, 50, 1}));
    EXPECT_FALSE(store->hasPendingWrites());
  }
  messages_.clear();
  auto store = openStore();
  RunArchive archive(*store, report);
  EXPECT_EQ(found(archive), GetParam().left) << "dropped for good";
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  archive.keep(wonRun("Level1", 60));
  EXPECT_EQ(archive.find("best:Level1")->coins, 60) << "new runs are still kept";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DamagedRunTest,
    ::testing::Values(DamagedRunCase{"BytesThatAreNoRun",
                                     "UPDATE runs SET run = x'5a44524e0105' WHERE kind = 'best' AND level = 'Level2'",
                                     {"last", "best:Level1"},
                                     "is damaged"},
                      DamagedRunCase{"CoinsAsText",
                                     "UPDATE runs SET coins = 'many' WHERE kind = 'last'",  // both levels' last runs
                                     {"best:Level1", "best:Level2"},
                                     "dropped 2 kept runs that are damaged"},
                      DamagedRunCase{"TableOfAnotherLayout",
                                     "DROP TABLE runs; CREATE TABLE runs(id INTEGER PRIMARY KEY, note TEXT)",
                                     {},
                                     "dropped the runs"}),
    [](const auto& info) { return info.param.name; });

// Two games on one data dir: each keeps its own win, and the file's best is the better one
// whichever came last, as each write decides against what the file holds then.
TEST_F(BestsStoreTest, TwoGamesKeepingBestsAtOnceLeaveTheBetterOne) {
  auto first = openStore(), second = openStore();
  RunArchive a(*first), b(*second);
  a.keep(wonRun("Level1", 50));
  b.keep(wonRun("Level1", 30));  // this game has not seen the 50 yet
  b.keep(wonRun("Level2", 20));
  EXPECT_FALSE(second->hasPendingWrites());
  now_ += ProgressStore::kRefreshIntervalSeconds;
  second->refreshFromFile();
  EXPECT_EQ(b.find("best:Level1")->coins, 50) << "read back from the file";
  EXPECT_EQ(b.find("last")->coins, 20) << "the newest last run, of either game";
  first.reset(), second.reset();
  auto store = openStore();
  RunArchive archive(*store);
  EXPECT_EQ(archive.find("best:Level1")->coins, 50);
  EXPECT_EQ(archive.find("best:Level2")->coins, 20);
  EXPECT_EQ(archive.find("last")->level, "Level2");
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// The runs table as the game has always made it: a file written before the store kept runs (by
// the archive's own connection, or from before runs) opens as it is, its runs served.
TEST_F(BestsStoreTest, KeptRunsOfAnEarlierGameOpenAsTheyAre) {
  const std::vector<uint8_t> bytes = RunCodec::encode(wonRun("Level3", 70));
  store_files::writeStore(dataDir_, {{"TotalCoins", 2500}});
  runSql(dbFile(),
         "DROP TABLE runs; CREATE TABLE IF NOT EXISTS runs(id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL "
         "CHECK(kind IN ('best', 'last')), level TEXT NOT NULL, outcome INTEGER NOT NULL, coins INTEGER NOT NULL, seconds "
         "REAL NOT NULL, run BLOB NOT NULL, UNIQUE(kind, level))");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dbFile().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* put = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(
                db, "INSERT INTO runs(kind, level, outcome, coins, seconds, run) VALUES('best', 'Level3', 1, 70, 80, ?1)", -1,
                &put, nullptr),
            SQLITE_OK);
  sqlite3_bind_blob(put, 1, bytes.data(), int(bytes.size()), SQLITE_STATIC);
  EXPECT_EQ(sqlite3_step(put), SQLITE_DONE);
  sqlite3_finalize(put);
  sqlite3_close(db);
  {
    auto store = openStore();
    RunArchive archive(*store);
    EXPECT_EQ(archive.find("best:Level3"), wonRun("Level3", 70));
    archive.keep(wonRun("Level3", 90));
  }
  runSql(dbFile(), "DROP TABLE runs");  // a file from before kept runs
  auto store = openStore();
  EXPECT_TRUE(store->keptRuns().empty());
  EXPECT_EQ(store->getInt("TotalCoins"), 2500);
  RunArchive(*store).keep(wonRun("Level1", 10));
  EXPECT_FALSE(store->hasPendingWrites());
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}
