#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputTap.h"
#include "platform/replay/Run.h"

namespace zd {

class Engine;

// Records every level run as it is played, from the level scene's load to its end (the next
// scene, the game saying how it ended, or the engine going). It hears the input where the
// engine takes it in (InputState, PointerRouter, Engine) and keeps each frame's time step; at
// each whole second of the run's game time a checkpoint, and the car's pose at the ghost's rate.
// Buffers are reserved up front, so a frame in a level allocates nothing.
class RunRecorder : public InputTap {
 public:
  // What the game tells about its levels; without one no scene is a level.
  struct Probe {
    std::function<bool(const std::string& scene)> isLevel;
    std::function<Run::Outcome(const std::string& nextScene)> outcomeOf;
    std::function<bool(Pose& out)> pose;  // the player's car, or the character on foot
    std::function<bool()> onFoot;         // no car boarded yet (or left)
    std::function<int32_t()> coins, health;
  };
  static void setProbe(Probe probe);
  static const Probe& probe();

  explicit RunRecorder(Engine& engine);

  void heard(const InputEvent& event) override;
  // A "Class.method" call as input: its index among the run's calls.
  void heardCall(const std::string& classAndMethod);

  // The engine's side.
  void sceneLoaded(const std::string& name);
  void beginFrame(double unscaledSeconds);
  void endFrame();
  // The run in progress ends now (a fail panel, the engine going away).
  void end(Run::Outcome outcome);

  // While a composite input runs (looking away lets go of everything), what it does inside
  // is its own doing, not more input.
  class Mute {
   public:
    explicit Mute(RunRecorder& r) : r_(r) { ++r_.muted_; }
    ~Mute() { --r_.muted_; }
    Mute(const Mute&) = delete;
    Mute& operator=(const Mute&) = delete;

   private:
    RunRecorder& r_;
  };

  bool recording() const { return recording_; }
  const Run& current() const { return run_; }
  // The game time the run in progress began at (its level's load).
  double startedAt() const { return startTime_; }
  // Each run that ended, as it ends.
  void onFinished(std::function<void(const Run&)> f) { finished_ = std::move(f); }
  // Each checkpoint as it is taken (a replay compares them).
  void onCheckpoint(std::function<void(const Run::Checkpoint&)> f) { checkpoint_ = std::move(f); }
  // Off: nothing is recorded (a tool that wants none).
  void setEnabled(bool on) { enabled_ = on; }

  static constexpr size_t kReservedSteps = 1 << 16;  // about 18 minutes of frames that each differ
  static constexpr size_t kReservedEvents = 1 << 14;
  static constexpr size_t kReservedCheckpoints = 1 << 12;
  static constexpr size_t kReservedGhost = 1 << 14;  // as long as the steps last, at 10 Hz

 private:
  void begin(const std::string& level);
  void sample();

  Engine& engine_;
  Run run_;
  bool recording_ = false, inFrame_ = false, begunThisFrame_ = false, enabled_ = true;
  int muted_ = 0;
  uint32_t frame_ = 0;  // the run's frame being played
  double startTime_ = 0;
  int nextSecond_ = 1;
  int nextSample_ = 0;
  bool boarded_ = false;
  std::function<void(const Run&)> finished_;
  std::function<void(const Run::Checkpoint&)> checkpoint_;
};

}  // namespace zd
