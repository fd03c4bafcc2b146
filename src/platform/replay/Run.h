#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/replay/PoseTrack.h"
#include "platform/store/StoredEntry.h"

namespace zd {

// One level run, from its scene's load to its end: what re-simulating it needs (the level,
// the content's identity, the random generator's place, the clock, the progress values at its
// start, and every frame's input with its time step), what it must reproduce (a checkpoint each
// second), how it ended, and the car's poses for a ghost.
struct Run {
  static constexpr uint32_t kFormatVersion = 1;
  enum class Outcome : uint8_t { Quit, Win, Fail };

  // Frames in a row that took the same time step.
  struct Steps {
    double seconds = 0;
    uint32_t frames = 0;
    bool operator==(const Steps&) const = default;
  };
  struct Event {
    uint32_t frame = 0;  // of the run, from 0
    InputEvent input;
    bool operator==(const Event&) const = default;
  };
  // What a frame must reproduce: the pose's digest and the level's coins then.
  struct Checkpoint {
    uint32_t frame = 0;
    int32_t coins = 0;
    uint32_t pose = 0;  // Pose::digest()
    bool operator==(const Checkpoint&) const = default;
  };
  // The engine's state the level met at its load.
  struct Start {
    uint64_t randomDraws = 0;  // numbers drawn since the seed
    double time = 0, unscaledTime = 0, physicsAccumulator = 0;
    uint64_t frame = 0;
    float timeScale = 1;
    int32_t clockHolds = 0;
    bool clockStarted = true;  // false: the level was the first scene, before any frame
    bool operator==(const Start&) const = default;
  };

  uint32_t version = kFormatVersion;
  std::string level;       // the scene's name
  uint64_t contentId = 0;  // ContentIdentity of the files the level reads
  uint64_t seed = 1;
  Start start;
  std::vector<StoredEntry> progress;  // every stored value at the level's load
  std::vector<StoredEntry> carried;   // what outlives a scene and the level meets (RunRecorder::Carry)
  std::vector<std::string> calls;     // "Class.method" of the run's Call events
  std::vector<Steps> steps;
  std::vector<Event> events;
  std::vector<Checkpoint> checkpoints;

  Outcome outcome = Outcome::Quit;
  int32_t coins = 0;
  float seconds = 0;  // game time from the load to the end
  int32_t health = 0;
  PoseTrack ghost;

  uint32_t frameCount() const {
    uint64_t n = 0;
    for (auto& s : steps) n += s.frames;
    return uint32_t(n);
  }
  static const char* outcomeName(Outcome o) { return o == Outcome::Win ? "win" : o == Outcome::Fail ? "fail" : "quit"; }
  bool operator==(const Run& o) const {
    return version == o.version && level == o.level && contentId == o.contentId && seed == o.seed && start == o.start &&
           progress == o.progress && carried == o.carried && calls == o.calls && steps == o.steps && events == o.events &&
           checkpoints == o.checkpoints && outcome == o.outcome && coins == o.coins && seconds == o.seconds &&
           health == o.health && ghost.rate() == o.ghost.rate() && ghost.samples() == o.ghost.samples();
  }
};

}  // namespace zd
