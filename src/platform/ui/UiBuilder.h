#pragma once
#include <optional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace zd {

// Builds UI elements in code, for cards the platform shows over the game.
class UiBuilder {
 public:
  // A UI element; a coloured one takes pointers, a label alone lets them through.
  static GameObject& element(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 offset, Vec2 size,
                             std::optional<Color> color);
  static Text& label(GameObject& o, const std::string& text, float fontSize, Color color);
};

}  // namespace zd
