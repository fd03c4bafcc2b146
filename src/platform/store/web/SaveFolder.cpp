#include "platform/store/SaveFolder.h"

namespace zd {

// The page mounts IndexedDB here before the game starts (web/engine.js).
SaveFolder::Environment SaveFolder::environment() { return {}; }
std::filesystem::path SaveFolder::locate(const Environment&) { return "/data"; }
std::filesystem::path SaveFolder::make() { return "/data"; }

}  // namespace zd
