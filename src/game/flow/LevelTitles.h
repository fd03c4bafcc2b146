#pragma once
#include <string>

namespace game {

// A level's name and one-line hint as the theme that dresses it gives them ("title", "hint" of the
// content/themes/*.json whose "level" names the scene, read as the level generator reads it);
// without one, the scene's own name and no hint.
struct LevelTitle {
  std::string title, hint;
};

class LevelTitles {
 public:
  static LevelTitle of(const std::string& scene);
};

}  // namespace game
