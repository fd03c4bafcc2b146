#include "platform/app/RunPlayer.h"

#include "platform/ads/HouseRewardedVideoCard.h"
#include "platform/app/Engine.h"
#include "platform/core/Random.h"
#include "platform/os/AddressOpener.h"
#include "platform/replay/RunCarry.h"
#include "platform/store/ProgressStore.h"

namespace zd {

RunPlayer::~RunPlayer() { AddressOpener::holdBack(false); }

void RunPlayer::differs(uint32_t frame) {
  if (!difference_ || frame < *difference_) difference_ = frame;
}

void RunPlayer::prepare(Engine& engine) {
  ProgressStore& store = engine.store();
  for (auto& e : run_.progress) {
    if (auto* i = std::get_if<int32_t>(&e.value))
      store.setInt(e.key, *i);
    else
      store.setString(e.key, std::get<std::string>(e.value));
  }
  for (auto& carried : run_.carried)
    for (auto& c : RunCarry::all())
      if (c.name == carried.key) c.restore(engine, carried.value);
  Random::restore(run_.seed, run_.start.randomDraws);
  const Run::Start& s = run_.start;
  engine.clock.restore({s.time, s.unscaledTime, s.physicsAccumulator, s.frame, s.timeScale, s.clockHolds, s.clockStarted});
}

void RunPlayer::start(Engine& engine) {
  AddressOpener::holdBack(true);  // watching shows no ad of its own and opens no page
  frames_ = run_.frameCount();
  stepRun_ = 0;
  stepLeft_ = run_.steps.empty() ? 0 : run_.steps[0].frames;
  engine.runs.onCheckpoint([this](const Run::Checkpoint& c) {
    if (checked_ >= run_.checkpoints.size()) return differs(c.frame);  // one the recording never took
    const Run::Checkpoint& want = run_.checkpoints[checked_];
    if (!(want == c)) return differs(std::min(want.frame, c.frame));
    ++checked_;
  });
  engine.addWork(Engine::Phase::Input, [this, &engine] { feed(engine, false); });
  feed(engine, true);  // what the level met held: the screen, the mouse
  // The trace goes on from the frame the recording loaded the level at.
  const uint64_t f = run_.start.frame;
  engine.trace.setFrame(f, engine.fps > 0 ? double(f) / engine.fps : run_.start.unscaledTime);
  engine.scenes.loadNow(run_.level);
}

void RunPlayer::step(Engine& engine) {
  if (finished()) return;
  feed(engine, true);
  const double seconds = run_.steps[stepRun_].seconds;
  engine.runFrame(seconds);
  ++frame_;
  if (--stepLeft_ == 0 && ++stepRun_ < run_.steps.size()) stepLeft_ = run_.steps[stepRun_].frames;
  if (finished() && checked_ < run_.checkpoints.size()) differs(run_.checkpoints[checked_].frame);
}

void RunPlayer::feed(Engine& engine, bool betweenFrames) {
  while (nextEvent_ < run_.events.size() && run_.events[nextEvent_].frame == frame_ &&
         run_.events[nextEvent_].input.betweenFrames == betweenFrames)
    apply(engine, run_.events[nextEvent_++].input);
}

void RunPlayer::apply(Engine& engine, const InputEvent& e) {
  using K = InputEvent::Kind;
  const Vec2 p{e.x, e.y};
  PointerRouter::Replayed recorded(engine.pointers);  // past a watch's controls
  switch (e.kind) {
    case K::KeyDown: engine.input.keyDown(e.a); break;
    case K::KeyUp: engine.input.keyUp(e.a); break;
    case K::MouseMove: engine.input.mouseMove(p); break;
    case K::MouseButton: engine.input.mouseButton(e.a, e.b != 0); break;
    case K::Touch: engine.input.touch(e.a, TouchPhase(e.b), p); break;
    case K::PadButton: engine.input.padButton(PadButton(e.a), e.b != 0); break;
    case K::PadAxis: engine.input.padAxis(PadAxis(e.a), e.x); break;
    case K::TiltSensor: engine.input.setTiltSensor(e.b != 0); break;
    case K::Tilt: engine.input.setTilt(e.x); break;
    case K::PointerDown: engine.pointers.pointerDown(e.a, p); break;
    case K::PointerUp: engine.pointers.pointerUp(e.a, p); break;
    case K::ScreenSize: engine.setScreenSize(e.a, e.b); break;
    case K::Away: engine.setAway(Engine::Away(e.a), e.b != 0); break;
    case K::AskToPause: engine.askToPause(); break;
    case K::Call: {
      const std::string& c = run_.calls[size_t(e.a)];
      const size_t dot = c.find('.');
      engine.callMethod(c.substr(0, dot), c.substr(dot + 1));
      break;
    }
    case K::VideoEnd: {
      engine.runs.heard(e);
      RunRecorder::Mute inside(engine.runs);
      HouseRewardedVideoCard::endShowing(engine.world, ShowResult(e.a));
      break;
    }
    case K::ReleaseInput: engine.input.releaseAll(); break;
    case K::ReleasePointers: engine.pointers.releaseAll(); break;
    case K::Count: break;
  }
}

}  // namespace zd
