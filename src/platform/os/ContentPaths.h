#pragma once
#include <filesystem>
#include <optional>

namespace zd {

// Where the game's content (scenes, prefabs, settings, font, audio) lives, first found of:
// share/zdrive beside the program's own folder (an installed game: PREFIX/bin/zdrive finds
// PREFIX/share/zdrive), then $ZDRIVE_CONTENT, then the source tree the program was built from.
// One folder holds it all, its audio in audio/; only the source tree's audio lies in the build.
class ContentPaths {
 public:
  static constexpr const char* kBootScene = "Boot";
  static std::filesystem::path contentDir();
  static std::filesystem::path audioDir();

  struct Found {
    std::filesystem::path content, audio;
  };
  // The lookup itself, for a program in `programDir` (empty: unknown).
  static Found locate(const std::filesystem::path& programDir, const char* contentEnv, const std::filesystem::path& sourceContent,
                      const std::filesystem::path& buildAudio);
};

}  // namespace zd
