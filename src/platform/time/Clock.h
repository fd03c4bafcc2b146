#pragma once
#include <cstdint>
#include <functional>

namespace zd {

// Game time. Frame time and the physics steps are scaled by the global time scale;
// at scale 0 game time, scheduled calls, routines and tweens stand still.
class Clock {
 public:
  static constexpr double kDefaultFixedStep = 1.0 / 50.0;

  // Starts a frame that took `unscaledSeconds` of real (or headless) time.
  void beginFrame(double unscaledSeconds);

  double deltaTime() const { return deltaTime_; }
  double unscaledDeltaTime() const { return unscaledDelta_; }
  double time() const { return time_; }  // game time since start
  double unscaledTime() const { return unscaledTime_; }
  uint64_t frame() const { return frame_; }
  double fixedStep() const { return fixedStep_; }
  void setFixedStep(double s) { fixedStep_ = s; }

  // The scale the game set. While the clock is held it stays what the game sees and sets,
  // but game time stands still until the last hold is released.
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale);
  float effectiveTimeScale() const { return holds_ > 0 ? 0.0f : timeScale_; }
  // Told the effective scale each time the game sets it, and when a hold changes it.
  void onTimeScaleChanged(std::function<void(float)> f) { timeScaleChanged_ = std::move(f); }

  // Something outside the game (an ad over the app) pauses it, as the system pauses an app.
  void hold();
  void release();
  bool held() const { return holds_ > 0; }

  // Number of physics steps this frame owes, at most `maxSteps` (a slow frame drops the rest).
  int takePhysicsSteps(int maxSteps);

  // What a replay sets back to meet a level as the recording met it (tells no listener).
  struct State {
    double time = 0, unscaledTime = 0, accumulator = 0;
    uint64_t frame = 0;
    float timeScale = 1;
    int holds = 0;
    bool started = false;
  };
  State state() const { return {time_, unscaledTime_, accumulator_, frame_, timeScale_, holds_, started_}; }
  void restore(const State& s) {
    time_ = s.time, unscaledTime_ = s.unscaledTime, accumulator_ = s.accumulator, frame_ = s.frame;
    timeScale_ = s.timeScale, holds_ = s.holds, started_ = s.started;
  }

 private:
  double deltaTime_ = 0, unscaledDelta_ = 0, time_ = 0, unscaledTime_ = 0;
  double fixedStep_ = kDefaultFixedStep, accumulator_ = 0;
  uint64_t frame_ = 0;
  bool started_ = false;
  float timeScale_ = 1;
  int holds_ = 0;
  std::function<void(float)> timeScaleChanged_;
};

// Game code's view of the running clock.
class Time {
 public:
  static void use(Clock* clock) { clock_ = clock; }
  static float deltaTime() { return static_cast<float>(clock_->deltaTime()); }
  static float fixedDeltaTime() { return static_cast<float>(clock_->fixedStep()); }
  static float time() { return static_cast<float>(clock_->time()); }
  static float timeScale() { return clock_->timeScale(); }
  static void setTimeScale(float s) { clock_->setTimeScale(s); }
  static uint64_t frameCount() { return clock_->frame(); }
  static Clock& clock() { return *clock_; }

 private:
  static inline Clock* clock_ = nullptr;
};

}  // namespace zd
