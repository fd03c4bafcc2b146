#include "platform/app/HeadlessRunner.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "platform/app/Engine.h"
#include "platform/app/InputScript.h"
#include "platform/app/RunPlayer.h"
#include "platform/app/StartFailure.h"
#include "platform/app/WatchSession.h"
#include "platform/core/ContentError.h"
#include "platform/core/DiagnosticText.h"
#include "platform/os/ContentPaths.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/replay/ContentIdentity.h"
#include "platform/replay/RunArchive.h"
#include "platform/replay/RunFile.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/SaveFolder.h"

namespace zd {

namespace {

// Re-simulates a run on a throw-away store: 0 when every checkpoint came back bit for bit.
int replay(const CommandLine& cl, const std::filesystem::path& content, const SceneCatalogue& catalogue) {
  RunCodec::Decoded d = RunFile::loadFileOrLink(*cl.replay);
  if (!d.run) return StartFailure::report(d.error);
  const Run& run = *d.run;
  if (!catalogue.contains(run.level))
    return StartFailure::report("the run is of a level this game has not: \"" + run.level + "\"");
  if (ContentIdentity::ofLevel(content, run.level) != run.contentId)
    return StartFailure::report("the run was recorded with other content for " + run.level + "; it cannot be re-simulated");

  EngineConfig config;
  config.contentDir = content;
  config.seed = run.seed;
  config.headless = true;
  config.language = cl.lang.value_or("");
  Engine engine(std::move(config));
  engine.fps = cl.fps;
  RunPlayer player(run);
  player.prepare(engine);
  if (cl.trace && !engine.trace.open(*cl.trace)) throw ContentError(*cl.trace + ": cannot be written");
  player.start(engine);
  while (!player.finished()) player.step(engine);
  std::fflush(stdout);
  if (player.reproduced()) return 0;
  std::fprintf(stderr, "zdrive: replay: frame %u differed from the recording (%zu of %zu checkpoints reproduced)\n",
               player.firstDifference().value_or(player.frame()), player.checkpointsMet(), run.checkpoints.size());
  return CommandLine::kReplayDiffered;
}

}  // namespace

int HeadlessRunner::run(const CommandLine& cl) {
  try {
    std::filesystem::path content = ContentPaths::contentDir();
    SceneCatalogue catalogue(content / "scenes");
    std::string first = cl.scene.value_or(ContentPaths::kBootScene);
    if (!catalogue.contains(first))
      throw ContentError("no scene named " + DiagnosticText::quoted(first) + " in " + catalogue.dir().string());
    for (auto& name : catalogue.names()) SceneLoader::readFile(*catalogue.fileOf(name));  // syntax, before anything runs
    if (cl.replay) return replay(cl, content, catalogue);
    std::optional<InputScript> script;
    if (cl.script) script = InputScript::load(*cl.script);

    const std::filesystem::path dataDir = cl.dataDir ? std::filesystem::path(*cl.dataDir) : SaveFolder::make();
    EngineConfig config;
    config.contentDir = content;
    config.store = ProgressStore::open(dataDir);
    config.seed = cl.seed;
    config.headless = true;
    config.language = cl.lang.value_or("");  // else the stored one, else English: no system's
    std::optional<Run> recorded;  // the level's run for --record: the last one played
    Engine engine(std::move(config));
    RunArchive archive(engine.store());
    engine.archive = &archive;
    engine.runs.onFinished([&](const Run& r) {
      archive.keep(r);
      if (cl.record) recorded = r;
    });
    engine.fps = cl.fps;
    engine.setScreenSize(cl.width, cl.height);
    if (cl.trace && !engine.trace.open(*cl.trace)) throw ContentError(*cl.trace + ": cannot be written");
    // While a run is watched the game's clock stands still; the script's goes on.
    long long watchedFrames = 0;
    auto scriptTime = [&] { return double(engine.clock.frame() + watchedFrames) / cl.fps; };
    if (script) engine.addWork(Engine::Phase::Input, [&] { script->feed(engine, scriptTime()); });
    // After the world's own step (its module added its work first): the state the step left.
    long long physicsSteps = 0;
    if (cl.bodyHashes > 0 && engine.trace.enabled())
      engine.addWork(Engine::Phase::PhysicsStep, [&] {
        PhysicsModule* physics = PhysicsModule::current();
        if (++physicsSteps % cl.bodyHashes != 0 || !physics) return;
        PhysicsWorld& world = physics->world();
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016" PRIx64, world.stateHash());
        engine.emit("body_hashes", {{"step", physicsSteps}, {"bodies", world.bodyCount()}, {"hash", hash}});
      });

    engine.start(first);
    const double step = 1.0 / cl.fps;
    const long long frames = static_cast<long long>(std::floor(cl.seconds * cl.fps + 1e-9));
    std::unique_ptr<WatchSession> watch;
    std::optional<std::pair<WatchSession::Ending, Run>> afterWatch;  // a race asked for on the boot scene
    const auto live = [&](Engine& watched) {
      if (script) script->feed(watched, scriptTime());
    };
    for (long long f = 0; f <= frames; ++f) {
      if (watch) {
        ++watchedFrames;
        watch->frame(live);
        if (watch->ending() == WatchSession::Ending::None) continue;
        const WatchSession::Ending ending = watch->ending();
        const Run run = watch->run();
        watch.reset();
        if (!WatchSession::carryOut(ending, engine, run)) afterWatch.emplace(ending, run);
        continue;
      }
      engine.runFrame(step);
      if (afterWatch && WatchSession::carryOut(afterWatch->first, engine, afterWatch->second)) afterWatch.reset();
      if (std::optional<Run> wanted = engine.takeWatchRequest())
        watch = std::make_unique<WatchSession>(engine, std::move(*wanted), WatchSession::From::Screen, true);
    }
    watch.reset();
    std::fflush(stdout);
    engine.runs.end(Run::Outcome::Quit);  // a level still being played when the time ran out
    if (cl.record) {
      if (!recorded) return StartFailure::report("--record " + *cl.record + ": no level was played");
      std::string error;
      if (!RunFile::save(*recorded, *cl.record, error)) return StartFailure::report(error);
    }
    // Progress that stayed in memory is lost with the process: a run that lost some did not pass.
    return engine.store().flush() ? 0 : CommandLine::kUnsavedProgress;
  } catch (const ContentError& e) {
    return StartFailure::report(e.what());
  }
}

}  // namespace zd
