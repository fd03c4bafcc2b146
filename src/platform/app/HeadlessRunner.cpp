#include "platform/app/HeadlessRunner.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "platform/app/Engine.h"
#include "platform/app/InputScript.h"
#include "platform/app/StartFailure.h"
#include "platform/core/ContentError.h"
#include "platform/os/ContentPaths.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/SaveFolder.h"

namespace zd {

int HeadlessRunner::run(const CommandLine& cl) {
  try {
    std::filesystem::path content = ContentPaths::contentDir();
    SceneCatalogue catalogue(content / "scenes");
    std::string first = cl.scene.value_or(ContentPaths::kBootScene);
    if (!catalogue.contains(first)) throw ContentError("no scene named \"" + first + "\" in " + catalogue.dir().string());
    for (auto& name : catalogue.names()) SceneLoader::readFile(*catalogue.fileOf(name));  // syntax, before anything runs
    std::optional<InputScript> script;
    if (cl.script) script = InputScript::load(*cl.script);

    EngineConfig config;
    config.contentDir = content;
    config.store = ProgressStore::open(cl.dataDir ? std::filesystem::path(*cl.dataDir) : SaveFolder::make());
    config.seed = cl.seed;
    config.headless = true;
    Engine engine(std::move(config));
    engine.fps = cl.fps;
    engine.setScreenSize(cl.width, cl.height);
    if (cl.trace && !engine.trace.open(*cl.trace)) throw ContentError(*cl.trace + ": cannot be written");
    if (script) engine.addWork(Engine::Phase::Input, [&] { script->feed(engine, double(engine.clock.frame()) / cl.fps); });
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
    for (long long f = 0; f <= frames; ++f) engine.runFrame(step);
    std::fflush(stdout);
    // Progress that stayed in memory is lost with the process: a run that lost some did not pass.
    return engine.store().flush() ? 0 : CommandLine::kUnsavedProgress;
  } catch (const ContentError& e) {
    return StartFailure::report(e.what());
  }
}

}  // namespace zd
