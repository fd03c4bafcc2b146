#pragma once
#include <filesystem>

namespace zd {

// Where the game's content lives: $ZDRIVE_CONTENT, else the folder next to the executable's
// build (set at compile time).
class ContentPaths {
 public:
  static constexpr const char* kBootScene = "Boot";
  static std::filesystem::path contentDir();
};

}  // namespace zd
