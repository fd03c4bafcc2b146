#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/KeptRun.h"
#include "platform/store/LevelBest.h"
#include "platform/store/StoredEntry.h"

namespace zd {

class ProgressDatabase;

// The player's persistent progress: fixed, case-sensitive keys holding an integer or a string.
// Reads are served from memory. Every set is committed to <dataDir>/progress.sqlite before it
// returns, so it survives the process being killed. When the disk refuses, the value is still
// served from memory, the problem is reported once and retryPending() writes it later. A file
// that can only be read still serves its values. A file that is not ours is moved aside, never
// overwritten; a damaged one too, after what can still be read from it is taken over.
// Several copies of the game may share the file: each write decides, inside its transaction,
// against what the file holds then. A number the game changes by an amount (StoredKeys) adds its
// change to it, a text is written over it, and another number changed there since this copy last
// looked keeps that value (reported once: the game is open elsewhere). What the others write is
// read back at least once a second, each pending change kept on top. Game thread only.
class ProgressStore {
 public:
  using Observer = std::function<void(const std::string& key, const StoredValue& value)>;
  using Diagnostics = std::function<void(const std::string& message)>;
  using Clock = std::function<double()>;  // monotonic seconds

  static constexpr const char* kFileName = "progress.sqlite";
  static constexpr double kRetryIntervalSeconds = 1.0;
  static constexpr double kRefreshIntervalSeconds = 0.5;

  // Never throws for IO problems. Diagnostics default to "zdrive: store: <message>" on stderr and
  // the clock to std::chrono::steady_clock; both are taken here so that problems met while
  // opening already go to the caller's sink.
  static std::unique_ptr<ProgressStore> open(const std::filesystem::path& dataDir, Diagnostics diagnostics = {},
                                             Clock clock = {});
  // No file at all, for tests of other components.
  static std::unique_ptr<ProgressStore> inMemory();

  ProgressStore(const ProgressStore&) = delete;
  ProgressStore& operator=(const ProgressStore&) = delete;
  ~ProgressStore();  // makes a last attempt at pending writes and reports what is lost

  int32_t getInt(const std::string& key) const;         // 0 when absent or a string
  std::string getString(const std::string& key) const;  // "" when absent or an integer
  bool hasKey(const std::string& key) const;
  void setInt(const std::string& key, int32_t value);
  void setString(const std::string& key, const std::string& value);
  std::vector<StoredEntry> entries() const;  // sorted by key

  // Bests per level, kept apart from the keys: with the same promise (committed before
  // recordBest returns), but no observer call. A damaged best read from the file is dropped with
  // one report; the keys are not touched by it.
  std::optional<LevelBest> best(const std::string& level) const;
  std::vector<LevelBest> bests() const;  // sorted by level
  // Joins a finish into the level's best; true when a figure improved (or the level had none).
  bool recordBest(const LevelBest& finish);

  // Kept runs, with the same promise as bests and no observer call: `run` as its level's last,
  // and with asBest also as its best where it beats the one kept (decided again against the file
  // when written). True when it became the best. A row the file cannot vouch for is dropped with
  // one report; so is one whose bytes the replay layer finds damaged (dropRun).
  bool keepRun(const KeptRun& run, bool asBest);
  const std::vector<KeptRun>& keptRuns() const { return runs_; }  // by id, those not yet written last
  void dropRun(int64_t id);

  // Called once per frame. Free while nothing is pending; otherwise tries the disk again at most
  // once per kRetryIntervalSeconds.
  void retryPending();
  // Called once per frame too. At most once per kRefreshIntervalSeconds, takes in what other
  // copies of the game have stored.
  void refreshFromFile();
  bool hasPendingWrites() const {
    return !pending_.empty() || !pendingBests_.empty() || !pendingRuns_.empty() || !droppedRuns_.empty();
  }
  // Tries pending writes at once, whatever the retry wait; false when values are still unsaved.
  bool flush();

  // A browser's page calls this holding the lock between tabs, with the shared copy just put in
  // place of the file (StoreSync): takes in what it holds and writes what is pending against it.
  // True when the file was written, for the page to copy back.
  bool exchange();

  void setObserver(Observer observer) { observer_ = std::move(observer); }
  void setDiagnostics(Diagnostics diagnostics);
  void setClock(Clock clock);  // also restarts the wait before the next retry

  const std::filesystem::path& databaseFile() const { return file_; }  // empty in memory

 private:
  ProgressStore(std::filesystem::path file, Diagnostics diagnostics, Clock clock);

  void set(const std::string& key, StoredValue value);
  void save();  // writes what is pending now, or has the page exchange it soon
  bool connect();
  void merge(std::vector<StoredEntry>& saved, bool unwritten);
  void fold(std::vector<StoredEntry>& saved);
  StoredValue resolve(const std::string& key, const StoredValue& mine, const std::optional<StoredValue>& stored,
                      std::vector<std::string>& conflicts) const;
  void reportConflicts(const std::vector<std::string>& keys);
  void mergeBests(const std::vector<LevelBest>& saved, bool unwritten);
  void mergeRuns(const std::vector<KeptRun>& saved, const std::vector<int64_t>& damaged, bool unwritten);
  void placeRun(const KeptRun& run);
  size_t pendingCount() const { return pending_.size() + pendingBests_.size() + pendingRuns_.size() + droppedRuns_.size(); }
  void flushPending();
  void noteFailure(const std::string& problem);
  void report(const std::string& message) const { diagnostics_(message); }

  std::filesystem::path file_;  // empty: memory only
  std::unique_ptr<ProgressDatabase> database_;
  std::map<std::string, StoredValue> values_;
  std::map<std::string, StoredValue> stored_;              // what the file held when last looked at
  std::map<std::string, StoredValue> pending_;             // newest unwritten value per key
  std::map<std::string, LevelBest> bests_, pendingBests_;  // by level
  std::vector<KeptRun> runs_, pendingRuns_;                // pending: in the order kept
  std::vector<int64_t> droppedRuns_;
  // Keys first set while no file could be written, with that first value: defaults, most likely,
  // written not knowing the saved value, which wins once the file is readable. A number changed
  // after that (coins earned on top of the default) keeps its change, added to the saved value.
  std::map<std::string, StoredValue> provisional_;
  bool savedValuesRead_ = false;  // from a file that can only be read
  bool failing_ = false;          // the disk refused; sets queue until a retry works
  bool problemReported_ = false;
  bool elsewhereReported_ = false;
  double retryDue_ = 0;
  double refreshDue_ = 0;
  std::filesystem::file_time_type exchanged_;  // the file's time when the last exchange left it
  Observer observer_;
  Diagnostics diagnostics_;
  Clock clock_;
};

}  // namespace zd
