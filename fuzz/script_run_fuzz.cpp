// A script the checker accepts, run headless on a tiny scene for two seconds of game time:
// every accepted line runs without a crash.
#include <cstdint>
#include <string>

#include "QuietEngine.h"
#include "platform/app/InputScript.h"
#include "platform/core/ContentError.h"
#include "platform/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  zd::InputScript script;
  try {
    script = zd::InputScript::parse(text, "fuzzed.txt");
  } catch (const zd::ContentError&) {
    return -1;  // not worth keeping in the corpus: the parse target covers the checker
  }
  // One engine for every input (building one costs more than the run): each run starts from a
  // freshly loaded scene with nothing held down.
  static std::unique_ptr<zd::Engine> engine = quietEngine();
  static zd::InputScript* running = nullptr;
  static long long firstFrame = 0;
  static const bool fed [[maybe_unused]] = (engine->addWork(zd::Engine::Phase::Input, [] {
    if (running) running->feed(*engine, double(engine->clock.frame() - firstFrame) / engine->fps);
  }), true);
  engine->world.destroyAll();
  engine->input = zd::InputState();
  engine->clock.setTimeScale(1);
  engine->start("Pad");
  running = &script;
  firstFrame = engine->clock.frame();
  for (int frame = 0; frame <= 2 * engine->fps; ++frame) engine->runFrame(1.0 / engine->fps);
  running = nullptr;
  return 0;
}
