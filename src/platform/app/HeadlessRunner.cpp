#include "platform/app/HeadlessRunner.h"

#include <cmath>
#include <cstdio>

#include "platform/app/Engine.h"
#include "platform/app/InputScript.h"
#include "platform/app/StartFailure.h"
#include "platform/core/ContentError.h"
#include "platform/core/DiagnosticText.h"
#include "platform/os/ContentPaths.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/SaveFolder.h"

namespace zd {

int HeadlessRunner::run(const CommandLine& cl) {
  try {
    std::filesystem::path content = ContentPaths::contentDir();
    SceneCatalogue catalogue(content / "scenes");
    std::string first = cl.scene.value_or(ContentPaths::kBootScene);
    if (!catalogue.contains(first))
      throw ContentError("no scene named " + DiagnosticText::quoted(first) + " in " + catalogue.dir().string());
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
