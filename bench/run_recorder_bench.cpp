// What recording a level run costs: the recorder's own work a frame (its time step, two
// fingers' input, the ghost's pose at 10 Hz and a checkpoint each second) against a whole level
// frame of Level1 with car 1 driving, and the allocations each makes a frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

#include "game/level/CarsActivate.h"
#include "platform/app/Engine.h"
#include "platform/store/ProgressStore.h"

#include "CountedAllocations.h"

namespace {

constexpr double kStep = 1.0 / 60;

// Level1, car 1 boarded and the accelerator held, its run being recorded.
struct DrivingLevel {
  explicit DrivingLevel(bool record = true) {
    zd::EngineConfig config;
    config.contentDir = ZDRIVE_CONTENT_DIR;
    engine = std::make_unique<zd::Engine>(std::move(config));
    engine->runs.setEnabled(record);
    engine->start("Level1");
    engine->runFrame(kStep);
    engine->callMethod("CarsActivate", "playerbike1btn");
    engine->runFrame(kStep);
    engine->callMethod("DrivingControls", "AccelerateDown");
    for (int i = 0; i < 120; ++i) engine->runFrame(kStep);
  }
  ~DrivingLevel() {
    engine.reset();
    game::CarsActivate::instance.reset();
  }
  // A finger on a driving button, down one frame and up the next, as the autopilot presses.
  void finger(uint64_t frame) {
    const bool down = frame % 2 == 0;
    engine->input.touch(23, down ? zd::TouchPhase::Began : zd::TouchPhase::Ended, {1200, 100});
    if (down)
      engine->pointers.pointerDown(23, {1200, 100});
    else
      engine->pointers.pointerUp(23, {1200, 100});
  }
  std::unique_ptr<zd::Engine> engine;
};

// Arg 1 records the run, 0 does not: the frame's cost and allocations with and without.
void BM_LevelFrameRecorded(benchmark::State& state) {
  DrivingLevel level(state.range(0) != 0);
  zd::Engine& e = *level.engine;
  uint64_t allocations = 0, frame = 0;
  for (auto _ : state) {
    level.finger(frame++);
    const uint64_t before = g_allocations.load(std::memory_order_relaxed);
    e.runFrame(kStep);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
  state.counters["recording"] = e.runs.recording();
}
BENCHMARK(BM_LevelFrameRecorded)->Arg(0)->Arg(1);

// The recorder's part of a frame on its own: each frame a time step of its own (a window's
// frames all differ), two inputs, and the end of the frame with its samples.
void BM_RecorderFrame(benchmark::State& state) {
  DrivingLevel level;
  zd::Engine& e = *level.engine;
  zd::RunRecorder& runs = e.runs;
  uint64_t allocations = 0, frame = 0, restarts = 0;
  const zd::InputEvent touch{zd::InputEvent::Kind::Touch, false, 23, 0, 1200, 100};
  const zd::InputEvent press{zd::InputEvent::Kind::PointerDown, false, 23, 0, 1200, 100};
  for (auto _ : state) {
    if (runs.current().steps.size() + 1 >= zd::RunRecorder::kReservedSteps) {
      state.PauseTiming();  // a fresh run in the same room: what a player's next level does
      runs.sceneLoaded("Level1");
      ++restarts;
      state.ResumeTiming();
    }
    const double step = frame++ % 2 ? 1.0 / 59 : 1.0 / 61;
    const uint64_t before = g_allocations.load(std::memory_order_relaxed);
    runs.beginFrame(step);
    e.clock.beginFrame(step);  // the run's game time goes on
    runs.heard(touch);
    runs.heard(press);
    runs.endFrame();
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
  state.counters["restarts"] = double(restarts);
  state.counters["checkpoints"] = double(runs.current().checkpoints.size());
}
BENCHMARK(BM_RecorderFrame);

// Both in one: the recorder's share of a level frame, in percent.
void BM_RecorderShareOfFrame(benchmark::State& state) {
  DrivingLevel level;
  zd::Engine& e = *level.engine;
  using Clock = std::chrono::steady_clock;
  double frameSeconds = 0, recorderSeconds = 0;
  uint64_t frame = 0;
  const zd::InputEvent touch{zd::InputEvent::Kind::Touch, false, 23, 0, 1200, 100};
  for (auto _ : state) {
    level.finger(frame++);
    auto t0 = Clock::now();
    e.runFrame(kStep);
    auto t1 = Clock::now();
    // The same work again, outside the frame: a step that differs, two inputs, the frame's end.
    for (int i = 0; i < 16; ++i) {
      e.runs.beginFrame(frame % 2 ? 1.0 / 59 : 1.0 / 61);
      e.runs.heard(touch);
      e.runs.heard(touch);
      e.runs.endFrame();
    }
    auto t2 = Clock::now();
    frameSeconds += std::chrono::duration<double>(t1 - t0).count();
    recorderSeconds += std::chrono::duration<double>(t2 - t1).count() / 16;
    if (e.runs.current().steps.size() + 64 >= zd::RunRecorder::kReservedSteps) e.runs.sceneLoaded("Level1");
  }
  state.counters["frame_us"] = frameSeconds / double(state.iterations()) * 1e6;
  state.counters["recorder_us"] = recorderSeconds / double(state.iterations()) * 1e6;
  state.counters["share_pct"] = recorderSeconds / frameSeconds * 100;
}
BENCHMARK(BM_RecorderShareOfFrame)->MinTime(2.0);

}  // namespace
