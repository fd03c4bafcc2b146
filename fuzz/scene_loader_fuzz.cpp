// A scene file's text, parsed and built as a scene load does: bad content is a ContentError
// and leaves nothing behind, never a crash; its message stays one short clean line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CleanMessage.h"
#include "QuietEngine.h"
#include "platform/core/ContentError.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<zd::Engine> engine = quietEngine();
  // Under the game's scenes folder, so {"prefab": …} finds the game's prefabs.
  static const std::string file = std::string(ZDRIVE_CONTENT_DIR) + "/scenes/Fuzzed.json";
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t before = engine->world.objects().size();
  try {
    zd::SceneLoader(engine->world).build(zd::SceneLoader::parse(text, file), 7, file);
  } catch (const zd::ContentError& e) {
    requireCleanMessage(e.what());
    if (engine->world.objects().size() != before) std::abort();  // a failed build left objects behind
  }
  engine->world.destroyAll();
  return 0;
}
