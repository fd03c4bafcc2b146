#pragma once
#include <string>

namespace game {

// A level's name and one-line hint as its theme file gives them ("title", "hint" in
// content/themes/*.json, the file that names the scene in "level", as the level generator reads
// it, or is named after it);
// without one, the scene's own name and no hint.
struct LevelTitle {
  std::string title, hint;
};

class LevelTitles {
 public:
  static LevelTitle of(const std::string& scene);
};

}  // namespace game
