#pragma once
#include <cstdint>
#include <optional>

#include "platform/replay/Run.h"

namespace zd {

class Engine;

// Re-simulates a run: the engine meets the level as the recording did (the stored values on
// its throw-away store, the random generator's place, the clock), then each recorded frame
// runs with its own time step and the input fed where devices would feed it. Each checkpoint
// the engine takes is compared with the recorded one, bit for bit.
class RunPlayer {
 public:
  explicit RunPlayer(const Run& run) : run_(run) {}
  ~RunPlayer();
  RunPlayer(const RunPlayer&) = delete;
  RunPlayer& operator=(const RunPlayer&) = delete;

  // On an engine built for the replay (its store in memory), before its first frame: the
  // stored values, the random generator and the clock as the level met them.
  void prepare(Engine& engine);
  // Loads the level (after prepare; a trace opened between sees the load).
  void start(Engine& engine);
  bool finished() const { return frame_ >= frames_; }
  // The next recorded frame.
  void step(Engine& engine);
  uint32_t frame() const { return frame_; }

  // The first frame whose checkpoint differed (or was not taken), once known.
  std::optional<uint32_t> firstDifference() const { return difference_; }
  // After the last frame: whether every checkpoint was met.
  bool reproduced() const { return finished() && !difference_ && checked_ == run_.checkpoints.size(); }
  size_t checkpointsMet() const { return checked_; }

 private:
  void feed(Engine& engine, bool betweenFrames);
  void apply(Engine& engine, const InputEvent& e);
  void differs(uint32_t frame);

  const Run& run_;
  uint32_t frame_ = 0, frames_ = 0;
  size_t nextEvent_ = 0, stepRun_ = 0;
  uint32_t stepLeft_ = 0;
  size_t checked_ = 0;
  std::optional<uint32_t> difference_;
};

}  // namespace zd
