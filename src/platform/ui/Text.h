#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zd {

// A text label drawn inside its object's RectTransform. A label too long for its rect is drawn
// smaller, down to leastFontSize; past that a label with `wrap` breaks at its spaces (a hint, a
// panel's text), at the largest size whose lines fit; a button's label does not.
class Text : public Component {
 public:
  enum class Align { Left, Centre, Right };
  std::string text;
  float fontSize = 32;  // reference pixels
  Color color{1, 1, 1, 1};
  std::string align = "centre";  // "left", "centre", "right"
  bool wrap = false;

  static constexpr float kLeastShare = 0.6f;   // of the authored size
  static constexpr float kReadableFloor = 22;  // reference pixels: 11 CSS pixels on a 360-pixel-high phone
  // The smallest size a label of `fontSize` may shrink to when its text is too long.
  static float leastFontSize(float fontSize);

  static void reflect(ClassBuilder<Text>& c);
};

}  // namespace zd
