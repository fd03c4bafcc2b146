#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

namespace zd {

// The best a player did on one level, each figure over all their finishes: the most coins, the
// fastest time, the most health left and the highest medal (0 none, 1 bronze, 2 silver, 3 gold).
// The figures may come from different finishes.
struct LevelBest {
  static constexpr int32_t kMaxMedal = 3;

  std::string level;
  int32_t coins = 0;
  int32_t millis = 0;  // > 0 for a real finish
  int32_t health = 0;
  int32_t medal = 0;

  // What a file may hold: anything else is damage, never shown as a best.
  bool plausible() const {
    return !level.empty() && level.size() <= 64 && coins >= 0 && millis > 0 && health >= 0 && medal >= 0 && medal <= kMaxMedal;
  }
  // Figure by figure the better of the two.
  LevelBest joinedWith(const LevelBest& other) const {
    return {level, std::max(coins, other.coins), std::min(millis, other.millis), std::max(health, other.health),
            std::max(medal, other.medal)};
  }
  bool operator==(const LevelBest&) const = default;
};

}  // namespace zd
