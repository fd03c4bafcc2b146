#include "platform/store/ProgressStore.h"

namespace zd {

// The page mounts IndexedDB here before the game starts (web/engine.js).
std::filesystem::path defaultDataDir() { return "/data"; }

}  // namespace zd
