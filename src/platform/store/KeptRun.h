#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zd {

// A row of the kept runs ("runs"): a level's last run, or its best. The store keeps the run's
// bytes as they are; what they mean is the replay layer's.
struct KeptRun {
  static constexpr int32_t kWin = 1;  // the outcome a best must have (Run::Outcome::Win)

  int64_t id = 0;  // the row's; 0 until written
  bool best = false;
  std::string level;
  int32_t outcome = 0;
  int32_t coins = 0;
  double seconds = 0;
  std::vector<uint8_t> bytes;

  bool sameSlot(const KeptRun& other) const { return best == other.best && level == other.level; }
  // As a level's best: a win before anything else, then more coins, then less time.
  bool beats(const KeptRun& other) const {
    if (outcome != other.outcome) return outcome == kWin;
    if (coins != other.coins) return coins > other.coins;
    return seconds < other.seconds;
  }
  // What a file may hold: anything else is damage.
  bool plausible() const { return !level.empty() && level.size() <= 64 && !bytes.empty() && seconds >= 0; }
  bool operator==(const KeptRun&) const = default;
};

}  // namespace zd
