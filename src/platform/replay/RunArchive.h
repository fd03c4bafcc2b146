#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/replay/Run.h"

struct sqlite3;

namespace zd {

// The kept runs, in the progress store's own SQLite file but a table of their own ("runs"):
// for each level the last run and the best one. A keep that returned is committed (it survives
// the process being killed); a run that no longer decodes is dropped with one report, and the
// rest of the file is left alone.
class RunArchive {
 public:
  using Diagnostics = std::function<void(const std::string&)>;
  struct Entry {
    int64_t id = 0;
    std::string level;
    Run::Outcome outcome = Run::Outcome::Quit;
    int32_t coins = 0;
    double seconds = 0;
    bool best = false;  // else the level's last run
  };

  // Opens the store's file in `dataDir`; writable: made if absent (as the store makes it).
  // Without a usable file the archive keeps nothing and says why once.
  RunArchive(const std::filesystem::path& dataDir, bool writable, Diagnostics diagnostics = {});
  ~RunArchive();
  RunArchive(const RunArchive&) = delete;
  RunArchive& operator=(const RunArchive&) = delete;

  bool usable() const { return db_ != nullptr; }
  // Keeps the run as its level's last, and as its best when it beats the one kept.
  bool keep(const Run& run);
  std::vector<Entry> list();
  // "ID", "best:LevelN" or "last" (the newest last run); a damaged one is dropped on the way.
  std::optional<Run> find(const std::string& which);

  // A finished level (a win) against another: more coins, then less time.
  static bool better(const Run& a, const Run& b);

 private:
  std::optional<Run> decodeRow(int64_t id, const void* blob, int bytes);
  void report(const std::string& message) const;

  sqlite3* db_ = nullptr;
  bool writable_;
  Diagnostics diagnostics_;
};

}  // namespace zd
