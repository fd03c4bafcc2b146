#include "platform/app/RunRecorder.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/core/Random.h"
#include "platform/replay/ContentIdentity.h"
#include "platform/replay/RunCarry.h"
#include "platform/replay/RunCodec.h"
#include "platform/store/ProgressStore.h"

namespace zd {

namespace {
RunRecorder::Probe& probeSlot() {
  static RunRecorder::Probe p;
  return p;
}
}  // namespace

void RunRecorder::setProbe(Probe probe) { probeSlot() = std::move(probe); }
const RunRecorder::Probe& RunRecorder::probe() { return probeSlot(); }

RunRecorder::RunRecorder(Engine& engine) : engine_(engine) {}

void RunRecorder::heard(const InputEvent& event) {
  if (!recording_ || muted_ > 0) return;
  Run::Event e{frame_, event};
  e.input.betweenFrames = !inFrame_ || begunThisFrame_;
  run_.events.push_back(e);
}

void RunRecorder::heardCall(const std::string& classAndMethod) {
  if (!recording_ || muted_ > 0) return;
  size_t i = 0;
  while (i < run_.calls.size() && run_.calls[i] != classAndMethod) ++i;
  if (i == run_.calls.size()) run_.calls.push_back(classAndMethod);
  InputEvent e;
  e.kind = InputEvent::Kind::Call;
  e.a = int32_t(i);
  heard(e);
}

void RunRecorder::sceneLoaded(const std::string& name) {
  if (recording_) {
    auto& outcomeOf = probe().outcomeOf;
    end(outcomeOf ? outcomeOf(name) : Run::Outcome::Quit);
  }
  if (enabled_ && probe().isLevel && probe().isLevel(name)) begin(name);
}

void RunRecorder::begin(const std::string& level) {
  // clear() keeps what was reserved: the next run records into the same room.
  run_.version = Run::kFormatVersion;
  run_.level = level;
  run_.contentId = ContentIdentity::ofLevel(engine_.contentDir(), level);
  run_.seed = engine_.config().seed;
  const Clock::State c = engine_.clock.state();
  run_.start = {Random::draws(), c.time, c.unscaledTime, c.accumulator, c.frame, c.timeScale, c.holds, c.started};
  run_.progress = engine_.store().entries();
  run_.carried.clear();
  for (auto& c : RunCarry::all())
    if (auto v = c.take(engine_)) run_.carried.push_back({c.name, std::move(*v)});
  std::sort(run_.carried.begin(), run_.carried.end(), [](auto& a, auto& b) { return a.key < b.key; });
  run_.calls.clear();
  run_.steps.clear();
  run_.events.clear();
  run_.checkpoints.clear();
  run_.ghost.clear();
  run_.steps.reserve(kReservedSteps);
  run_.events.reserve(kReservedEvents);
  run_.checkpoints.reserve(kReservedCheckpoints);
  run_.ghost.reserve(kReservedGhost);
  run_.outcome = Run::Outcome::Quit;
  run_.coins = run_.health = 0;
  run_.seconds = 0;
  recording_ = true;
  begunThisFrame_ = inFrame_;  // loaded at a frame's end: the run's first frame is the next
  frame_ = 0;
  startTime_ = c.time;
  nextSecond_ = 1;
  nextSample_ = 0;
  boarded_ = false;

  // What the level meets already held or set: the screen, the sensor, where the mouse is.
  const InputState& in = engine_.input;
  auto held = [&](InputEvent e) {
    e.betweenFrames = true;
    run_.events.push_back({0, e});
  };
  held({InputEvent::Kind::ScreenSize, true, in.screenWidth(), in.screenHeight()});
  if (in.tiltSensor()) held({InputEvent::Kind::TiltSensor, true, 0, 1});
  if (in.tilt() != 0) held({InputEvent::Kind::Tilt, true, 0, 0, in.tilt()});
  held({InputEvent::Kind::MouseMove, true, 0, 0, in.mousePosition().x, in.mousePosition().y});
  sample();
}

void RunRecorder::beginFrame(double unscaledSeconds) {
  inFrame_ = true;
  if (!recording_) return;
  if (!run_.steps.empty() && run_.steps.back().seconds == unscaledSeconds &&
      std::signbit(run_.steps.back().seconds) == std::signbit(unscaledSeconds))
    ++run_.steps.back().frames;
  else
    run_.steps.push_back({unscaledSeconds, 1});
}

// The ghost is a car: until the player boards one, it stands where that car was boarded (the
// walk is filled in once the car is known), and a car left behind stays where it was left.
void RunRecorder::sample() {
  Pose p;
  auto& samples = run_.ghost.samples();
  if (!probe().pose || !probe().pose(p)) {
    run_.ghost.add(samples.empty() ? Pose{} : samples.back());
    return;
  }
  p = RunCodec::quantize(p);
  if (probe().onFoot && probe().onFoot()) {
    run_.ghost.add(boarded_ ? samples.back() : p);
    return;
  }
  if (!boarded_) std::fill(samples.begin(), samples.end(), p);
  boarded_ = true;
  run_.ghost.add(p);
}

void RunRecorder::endFrame() {
  inFrame_ = false;
  if (begunThisFrame_) {
    begunThisFrame_ = false;
    return;
  }
  if (!recording_) return;
  const double elapsed = engine_.clock.time() - startTime_;
  const Probe& pr = probe();
  // A frame longer than the ghost's interval (a stall) samples each point it passed.
  while (elapsed + 1e-9 >= double(nextSample_ + 1) * double(run_.ghost.interval())) {
    ++nextSample_;
    sample();
  }
  if (elapsed + 1e-9 >= double(nextSecond_)) {
    nextSecond_ = int(std::floor(elapsed + 1e-9)) + 1;
    Pose p;
    Run::Checkpoint c{frame_, pr.coins ? pr.coins() : 0, pr.pose && pr.pose(p) ? p.digest() : 0};
    run_.checkpoints.push_back(c);
    if (checkpoint_) checkpoint_(c);
  }
  ++frame_;
}

void RunRecorder::end(Run::Outcome outcome) {
  if (!recording_) return;
  recording_ = false;
  const Probe& pr = probe();
  run_.outcome = outcome;
  run_.coins = pr.coins ? pr.coins() : 0;
  run_.health = pr.health ? pr.health() : 0;
  run_.seconds = float(engine_.clock.time() - startTime_);
  // A run that ends mid-frame (a fail panel) still owns that frame's step.
  if (inFrame_) ++frame_;
  if (finished_) finished_(run_);
}

}  // namespace zd
