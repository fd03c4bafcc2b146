#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/replay/Run.h"

namespace zd {

class ProgressStore;

// The kept runs, for each level the last run and the best one. They live in the progress store
// (its "runs" table), written with its promises and by its own connection: committed before
// keep() returns on the desktop, through the exchange between tabs in a browser. A kept run
// whose bytes no longer decode is dropped with one report; the rest of the store is left alone.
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

  explicit RunArchive(ProgressStore& store, Diagnostics diagnostics = {});
  RunArchive(const RunArchive&) = delete;
  RunArchive& operator=(const RunArchive&) = delete;

  // Keeps the run as its level's last, and as its best when it is a win that beats the one kept.
  void keep(const Run& run);
  std::vector<Entry> list() const;
  // "ID", "best:LevelN" or "last" (the newest last run); a damaged one is dropped on the way.
  std::optional<Run> find(const std::string& which);

 private:
  void report(const std::string& message) const;

  ProgressStore& store_;
  Diagnostics diagnostics_;
};

}  // namespace zd
