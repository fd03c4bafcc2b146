#include "platform/time/Clock.h"

#include <algorithm>

namespace zd {

void Clock::beginFrame(double unscaledSeconds) {
  // The first frame has no elapsed time behind it.
  if (!started_) {
    started_ = true;
    unscaledSeconds = 0;
  } else {
    ++frame_;
  }
  unscaledDelta_ = unscaledSeconds;
  unscaledTime_ += unscaledSeconds;
  deltaTime_ = unscaledSeconds * effectiveTimeScale();
  time_ += deltaTime_;
  accumulator_ += deltaTime_;
}

void Clock::setTimeScale(float scale) {
  timeScale_ = std::max(0.0f, scale);
  // Under a hold the game's scale waits for the release; what is in force stays 0.
  if (!held() && timeScaleChanged_) timeScaleChanged_(timeScale_);
}

void Clock::hold() {
  if (holds_++ == 0 && timeScale_ != 0 && timeScaleChanged_) timeScaleChanged_(0);
}

void Clock::release() {
  if (holds_ == 0) return;
  if (--holds_ == 0 && timeScale_ != 0 && timeScaleChanged_) timeScaleChanged_(timeScale_);
}

int Clock::takePhysicsSteps(int maxSteps) {
  int steps = 0;
  while (accumulator_ + 1e-9 >= fixedStep_ && steps < maxSteps) {
    accumulator_ -= fixedStep_;
    ++steps;
  }
  if (steps == maxSteps) accumulator_ = std::min(accumulator_, fixedStep_);  // no spiral after a slow frame
  return steps;
}

}  // namespace zd
