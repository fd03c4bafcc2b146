#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/KeptRun.h"
#include "platform/store/LevelBest.h"
#include "platform/store/SqliteStatement.h"
#include "platform/store/StoredEntry.h"
#include "platform/store/WalCheckpointer.h"

struct sqlite3;

namespace zd {

// The durable copy of the progress: one SQLite file in WAL mode, one row per key.
// Opening checks that the file really is ours before anything is written to it.
class ProgressDatabase {
 public:
  enum class Status {
    Ready,        // schema checked, entries loaded
    Damaged,      // ours, but damaged: entries hold what could still be read; set it aside, never reuse
    Unusable,     // not SQLite, or another program's database: set it aside, never reuse
    Unavailable,  // cannot be opened or set up right now (locked, read-only, IO error, no such directory)
    Missing,      // no file (read only)
  };

  struct OpenResult {
    Status status = Status::Unavailable;
    std::unique_ptr<ProgressDatabase> database;  // when Ready, and opened for writing
    std::vector<StoredEntry> entries;            // when Ready or Damaged
    bool salvagedAll = false;                    // when Damaged: no row was unreadable
    std::string message;                         // why not Ready ("is damaged ..."), or rows skipped
    std::vector<LevelBest> bests;                // when Ready or Damaged: the plausible ones
    std::string bestsMessage;                    // bests dropped as damaged, and why
    std::vector<KeptRun> runs;                   // when Ready or Damaged: the plausible ones, by id
    std::vector<int64_t> damagedRuns;            // ids of rows that are not
    std::string runsMessage;                     // runs dropped as damaged, and why
  };
  // Kept runs to write with the values: each in `keep` as its level's last or best (a best only
  // where it beats the one the file holds then), and rows to delete.
  struct RunWrites {
    std::vector<KeptRun> keep;
    std::vector<int64_t> drop;
    bool empty() const { return keep.empty() && drop.empty(); }
  };

  static constexpr int32_t kApplicationId = 0x7a647276;  // "zdrv" in the file header
  static constexpr int32_t kSchemaVersion = 1;

  // For reading and writing; creates the file when there is none.
  static OpenResult open(const std::filesystem::path& file);
  // Reads the entries and changes nothing on disk: no file, log or lock is created. A log whose
  // index cannot be made or used (a read-only directory, an index cut short) is read all the same.
  static OpenResult read(const std::filesystem::path& file);

  // What a write leaves in a key, decided inside the transaction from the value to write and what
  // the file holds at that moment (nullopt: no row, or none the game can hold).
  using Resolve =
      std::function<StoredValue(const std::string& key, const StoredValue& value, const std::optional<StoredValue>& stored)>;

  ProgressDatabase(const ProgressDatabase&) = delete;
  ProgressDatabase& operator=(const ProgressDatabase&) = delete;
  ~ProgressDatabase();

  // Commits every value in one transaction. On failure nothing is written and error says why.
  bool write(const std::map<std::string, StoredValue>& values, std::string& error) { return write(values, {}, error); }
  // Values and bests (by level) in one transaction.
  bool write(const std::map<std::string, StoredValue>& values, const std::map<std::string, LevelBest>& bests, std::string& error);
  // The same, each key as `resolve` decides; `written` gets what each key holds after the commit.
  bool write(const std::map<std::string, StoredValue>& values, const Resolve& resolve,
             std::map<std::string, StoredValue>& written, const std::map<std::string, LevelBest>& bests, std::string& error) {
    std::vector<int64_t> keptIds;
    return write(values, resolve, written, bests, {}, keptIds, error);
  }
  // And kept runs: keptIds gets each kept run's row id, 0 for a best the file's own beats.
  bool write(const std::map<std::string, StoredValue>& values, const Resolve& resolve,
             std::map<std::string, StoredValue>& written, const std::map<std::string, LevelBest>& bests, const RunWrites& runs,
             std::vector<int64_t>& keptIds, std::string& error);
  // True when another connection committed since the last call (the first call: true).
  bool changedElsewhere();
  // Every entry and best as the file holds them now.
  Status reread(OpenResult& result);

 private:
  explicit ProgressDatabase(sqlite3* db) : db_(db) {}

  std::string errorMessage() const;
  Status statusFor(int resultCode) const;
  static Status damagedIfUnusable(Status status);
  std::optional<int64_t> queryInt(const char* sql, int& resultCode);
  bool execute(const char* sql);
  bool run(SqliteStatement& statement, std::string& error);
  Status checkSchema(bool& fresh, std::string& message);
  Status configure(bool fresh, std::string& message, std::string& bestsMessage, std::string& runsMessage);
  Status loadEntries(std::vector<StoredEntry>& entries, std::string& message);
  void loadBests(OpenResult& result);
  void loadRuns(OpenResult& result);
  bool writeRuns(const RunWrites& runs, std::vector<int64_t>& keptIds, std::string& error);
  Status setAsideOtherLayout(const char* name, const std::string& layout, std::string& message, std::string& report);
  void salvage(OpenResult& result);
  static OpenResult readThroughLog(const std::filesystem::path& file);

  sqlite3* db_;
  std::optional<SqliteStatement> begin_, commit_, rollback_, upsert_, upsertBest_, select_;
  std::optional<int64_t> dataVersion_;
  std::unique_ptr<WalCheckpointer> checkpointer_;
};

}  // namespace zd
