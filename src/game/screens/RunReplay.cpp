#include "game/screens/RunReplay.h"

#include "game/flow/Loading.h"
#include "game/flow/menubtns.h"
#include "game/level/GhostRace.h"
#include "platform/app/Engine.h"
#include "platform/app/WatchSession.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Clock.h"

namespace game {

using namespace zd;

void RunReplay::Replay() {
  Engine* engine = Engine::currentOrNull();
  // The run that ended last, as the recorder holds it until the next level begins.
  if (!engine || engine->runs.recording() || engine->runs.current().level.empty()) {
    Status->show("share.no_run");
    return;
  }
  engine->askToWatch(engine->runs.current());
}

void RunReplay::reflect(ClassBuilder<RunReplay>& c) {
  c.field("Status", &RunReplay::Status).method("Replay", &RunReplay::Replay);
}

ZD_REGISTER_COMPONENT(RunReplay);

namespace {

// Racing a watched run: its level through the loading screen, as the level selection opens it,
// with the run's track as the ghost in place of the level's kept best.
const bool racer [[maybe_unused]] = WatchSession::setRacer([](Engine& host, const Run& run) {
  if (GhostRace* ghost = host.module<GhostRace>()) ghost->race(run.level, run.ghost);
  if (Time::timeScale() != 1) Time::setTimeScale(1);
  Loading::levelName = run.level;
  Scenes::load("Loading");
});

}  // namespace

}  // namespace game
