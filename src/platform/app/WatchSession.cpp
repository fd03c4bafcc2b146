#include "platform/app/WatchSession.h"

#include "platform/app/Engine.h"
#include "platform/app/WatchControls.h"
#include "platform/os/ContentPaths.h"
#include "platform/store/ProgressStore.h"
#include "platform/text/Strings.h"

namespace zd {

namespace {
std::function<void(Engine&, const Run&)>& racer() {
  static std::function<void(Engine&, const Run&)> r;
  return r;
}
}  // namespace

bool WatchSession::setRacer(std::function<void(Engine& host, const Run& run)> r) {
  racer() = std::move(r);
  return true;
}

WatchSession::WatchSession(Engine& host, Run run, From from, bool exact)
    : host_(host), run_(std::move(run)), from_(from), exact_(exact) {
  EngineConfig config;
  config.contentDir = host.contentDir();
  config.seed = run_.seed;
  config.headless = host.headless();
  config.language = Strings::language();  // the player's, not the throw-away store's default
  engine_ = std::make_unique<Engine>(std::move(config));  // its store in memory: nothing written
  engine_->fps = host.fps;
  engine_->quietLog(true);       // the run's log lines were the player's, when it was played
  engine_->runs.onFinished({});  // a watched run is kept nowhere
  if (exact_) {
    player_ = std::make_unique<RunPlayer>(run_);
    player_->prepare(*engine_);
    player_->start(*engine_);
  }
  controls_ = &WatchControls::build(*this);
  engine_->pointers.setLayer(&controls_->layer());
  host_.emit("watch_start", {{"level", run_.level}, {"exact", exact_}});
  if (!exact_) showOffer();
}

WatchSession::~WatchSession() {
  player_.reset();
  engine_.reset();
  host_.makeCurrent();
  // saved_ sets the process-wide values back as it goes, after this.
}

void WatchSession::frame(const std::function<void(Engine&)>& live) {
  ++drawn_;
  if (live) live(*engine_);
  if (ending_ != Ending::None || !player_ || offered_ || paused_) return;
  const float s = speed();
  const int steps = s >= 1 ? int(s) : (drawn_ % 2 == 0 ? 1 : 0);
  for (int i = 0; i < steps && !player_->finished(); ++i) player_->step(*engine_);
  if (player_->finished()) {
    traceEnd();
    showOffer();
  }
}

void WatchSession::togglePause() {
  paused_ = !paused_;
  controls_->showPlaying(paused_, speed());
  host_.emit("watch_pause", {{"value", paused_}});
}

void WatchSession::nextSpeed() {
  speedIndex_ = (speedIndex_ + 1) % kSpeeds.size();
  controls_->showPlaying(paused_, speed());
  host_.emit("watch_speed", {{"value", speed()}});
}

void WatchSession::back() {
  if (from_ == From::Screen || offered_) return close(Ending::Back);
  traceEnd();
  showOffer();  // a link's Back stops the run and offers its race
}

void WatchSession::showOffer() {
  if (offered_) return;
  offered_ = true;
  const bool raceOffered = from_ == From::Link;
  controls_->showOffer(exact_ ? WatchControls::Labels::ended : WatchControls::Labels::ghostOnly, raceOffered);
}

void WatchSession::traceEnd() {
  if (endTraced_ || !player_) return;
  endTraced_ = true;
  host_.emit("watch_end", {{"frames", player_->frame()},
                           {"of", run_.frameCount()},
                           {"checkpoints", player_->checkpointsMet()},
                           {"reproduced", player_->reproduced()}});
}

void WatchSession::close(Ending ending) {
  if (ending_ != Ending::None) return;
  traceEnd();
  ending_ = ending;
  static constexpr const char* kNames[] = {"", "back", "race", "menu"};
  host_.emit("watch_close", {{"to", kNames[int(ending)]}});
}

bool WatchSession::carryOut(Ending ending, Engine& host, const Run& run) {
  if (ending != Ending::Race || !racer()) return true;
  if (host.scenes.activeName() == ContentPaths::kBootScene) return false;
  racer()(host, run);
  return true;
}

}  // namespace zd
