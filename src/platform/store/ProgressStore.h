#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
// Game thread only.
class ProgressStore {
 public:
  using Observer = std::function<void(const std::string& key, const StoredValue& value)>;
  using Diagnostics = std::function<void(const std::string& message)>;
  using Clock = std::function<double()>;  // monotonic seconds

  static constexpr const char* kFileName = "progress.sqlite";
  static constexpr double kRetryIntervalSeconds = 1.0;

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

  // Called once per frame. Free while nothing is pending; otherwise tries the disk again at most
  // once per kRetryIntervalSeconds.
  void retryPending();
  bool hasPendingWrites() const { return !pending_.empty() || !pendingBests_.empty(); }
  // Tries pending writes at once, whatever the retry wait; false when values are still unsaved.
  bool flush();

  void setObserver(Observer observer) { observer_ = std::move(observer); }
  void setDiagnostics(Diagnostics diagnostics);
  void setClock(Clock clock);  // also restarts the wait before the next retry

  const std::filesystem::path& databaseFile() const { return file_; }  // empty in memory

 private:
  ProgressStore(std::filesystem::path file, Diagnostics diagnostics, Clock clock);

  void set(const std::string& key, StoredValue value);
  bool connect();
  void merge(std::vector<StoredEntry>& saved, bool unwritten);
  void mergeBests(const std::vector<LevelBest>& saved, bool unwritten);
  void flushPending();
  void noteFailure(const std::string& problem);
  void report(const std::string& message) const { diagnostics_(message); }

  std::filesystem::path file_;  // empty: memory only
  std::unique_ptr<ProgressDatabase> database_;
  std::map<std::string, StoredValue> values_;
  std::map<std::string, StoredValue> pending_;             // newest unwritten value per key
  std::map<std::string, LevelBest> bests_, pendingBests_;  // by level
  // Keys first set while no file could be written, with that first value: defaults, most likely,
  // written not knowing the saved value, which wins once the file is readable. A number changed
  // after that (coins earned on top of the default) keeps its change, added to the saved value.
  std::map<std::string, StoredValue> provisional_;
  bool savedValuesRead_ = false;  // from a file that can only be read
  bool failing_ = false;          // the disk refused; sets queue until a retry works
  bool problemReported_ = false;
  double retryDue_ = 0;
  Observer observer_;
  Diagnostics diagnostics_;
  Clock clock_;
};

}  // namespace zd
