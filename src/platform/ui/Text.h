#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zd {

// A text label drawn inside its object's RectTransform.
class Text : public Component {
 public:
  enum class Align { Left, Centre, Right };
  std::string text;
  float fontSize = 32;  // reference pixels
  Color color{1, 1, 1, 1};
  std::string align = "centre";  // "left", "centre", "right"

  static void reflect(ClassBuilder<Text>& c);
};

}  // namespace zd
