// A script the checker accepts, run headless on a tiny scene for two seconds of game time:
// every accepted line runs without a crash.
#include <cstdint>
#include <string>

#include "QuietEngine.h"
#include "platform/app/InputScript.h"
#include "platform/core/ContentError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  zd::InputScript script;
  try {
    script = zd::InputScript::parse(text, "fuzzed.txt");
  } catch (const zd::ContentError&) {
    return -1;  // not worth keeping in the corpus: the parse target covers the checker
  }
  auto engine = quietEngine();
  engine->addWork(zd::Engine::Phase::Input, [&] { script.feed(*engine, double(engine->clock.frame()) / engine->fps); });
  engine->start("Pad");
  for (int frame = 0; frame <= 2 * engine->fps; ++frame) engine->runFrame(1.0 / engine->fps);
  return 0;
}
