#pragma once
#include <cstdint>
#include <string>

namespace game {

// Choosing a character on a selection screen: it becomes the level's character, and the
// game goes on through the loading screen to the next selection scene.
class CharacterChoice {
 public:
  static void choose(int32_t character, const std::string& nextScene);
};

}  // namespace game
