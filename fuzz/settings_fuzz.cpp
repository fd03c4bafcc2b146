// The settings file's text, read as the engine reads it at start-up: a bad file is one
// ContentError (the run then has no ads), never a crash.
#include <cstdint>
#include <string>

#include "CleanMessage.h"
#include "platform/ads/Settings.h"
#include "platform/core/ContentError.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    zd::Settings::parse(zd::SceneLoader::parse(text, "settings.json"), "settings.json");
  } catch (const zd::ContentError& e) {
    requireCleanMessage(e.what());
  }
  return 0;
}
