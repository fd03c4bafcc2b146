#include "game/state/LevelFinish.h"

#include <cmath>
#include <cstdio>

#include "game/flow/LevelTitles.h"
#include "platform/store/Store.h"
#include "platform/text/Strings.h"

namespace game {

void LevelFinish::begin(const std::string& level, double now) {
  level_ = level;
  startedAt_ = now;
  reachedAt_.reset();
  latest_.reset();  // a result screen shows only the finish of the level just played
}

void LevelFinish::reached(double now) {
  if (!level_.empty() && !reachedAt_) reachedAt_ = now;
}

void LevelFinish::settle(int32_t coins, float health) {
  if (level_.empty() || !reachedAt_) return;
  const double seconds = *reachedAt_ - startedAt_;
  Result result;
  result.finish.level = level_;
  result.finish.coins = coins;
  result.finish.millis = std::max<int32_t>(1, static_cast<int32_t>(std::lround(seconds * 1000)));
  result.finish.health = std::max<int32_t>(0, static_cast<int32_t>(std::lround(health)));
  if (auto theme = LevelTitles::theme(level_)) result.finish.medal = theme->medalFor(coins, seconds);
  result.before = zd::Store::best(level_);
  zd::Store::recordBest(result.finish);
  // What the player races for: more coins or a faster time. Health and medal join quietly.
  result.newBest = !result.before || result.finish.coins > result.before->coins || result.finish.millis < result.before->millis;
  latest_ = result;
  level_.clear();  // one finish per start
}

void LevelFinish::forget() {
  level_.clear();
  reachedAt_.reset();
  latest_.reset();
}

std::string LevelFinish::timeText(int32_t millis) {
  const int32_t tenths = (millis + 50) / 100;
  char seconds[8];
  std::snprintf(seconds, sizeof seconds, "%02d", tenths / 10 % 60);
  return zd::Strings::format(
      "format.time", {{"minutes", std::to_string(tenths / 600)}, {"seconds", seconds}, {"tenths", std::to_string(tenths % 10)}});
}

const char* LevelFinish::medalKey(int32_t medal) {
  static const char* keys[] = {"", "medal.bronze", "medal.silver", "medal.gold"};
  return medal >= 0 && medal <= zd::LevelBest::kMaxMedal ? keys[medal] : "";
}

const char* LevelFinish::medalLetterKey(int32_t medal) {
  static const char* keys[] = {"", "medal.bronze_letter", "medal.silver_letter", "medal.gold_letter"};
  return medal >= 0 && medal <= zd::LevelBest::kMaxMedal ? keys[medal] : "";
}

}  // namespace game
