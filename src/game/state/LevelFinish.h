#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/store/LevelBest.h"

namespace game {

// The clock of the level being played and what its finish was worth: the level's counter
// starting starts it, the car touching the finish stops it, and the load of "Win" keeps the
// finish as the level's best where it beats it. Process-wide, like the counter it follows.
class LevelFinish {
 public:
  struct Result {
    zd::LevelBest finish;                 // this finish's own figures and medal
    std::optional<zd::LevelBest> before;  // the level's best before it
    bool newBest = false;                 // the first finish, or more coins or a faster time than before
  };

  static void begin(const std::string& level, double now);
  static void reached(double now);  // the first touch counts
  // Records the finish with the coins and health it ended with; nothing without a level begun.
  static void settle(int32_t coins, float health);
  static const std::optional<Result>& latest() { return latest_; }
  static void forget();  // for tests
  // All of it, to set back once a watched run has played the level on its own.
  struct State {
    std::string level;
    double startedAt = 0;
    std::optional<double> reachedAt;
    std::optional<Result> latest;
  };
  static State state() { return {level_, startedAt_, reachedAt_, latest_}; }
  static void setState(State s) {
    level_ = std::move(s.level), startedAt_ = s.startedAt, reachedAt_ = s.reachedAt, latest_ = std::move(s.latest);
  }

  // "0:58.2": minutes, seconds and tenths.
  static std::string timeText(int32_t millis);       // "1:02.5", in the language's own form
  static const char* medalKey(int32_t medal);        // the medal's name in the string tables, "" for none
  static const char* medalLetterKey(int32_t medal);  // its one-letter badge

 private:
  static inline std::string level_;
  static inline double startedAt_ = 0;
  static inline std::optional<double> reachedAt_;
  static inline std::optional<Result> latest_;
};

}  // namespace game
