#pragma once
#include <optional>
#include <string>

#include "game/levelgen/LevelTheme.h"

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
  // The whole theme from the running engine's content (its medals too); none without an engine
  // or a theme for the scene.
  static std::optional<LevelTheme> theme(const std::string& scene);
};

}  // namespace game
