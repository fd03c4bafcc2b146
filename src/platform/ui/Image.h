#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zd {

// A coloured UI rectangle, optionally filled only in part (a health bar, a countdown ring).
class Image : public Component {
 public:
  Color color{1, 1, 1, 1};
  float fillAmount = 1;             // 0..1
  std::string fillMethod = "none";  // "none", "horizontal", "radial"
  float cornerRadius = 0;           // reference pixels

  static void reflect(ClassBuilder<Image>& c);
};

}  // namespace zd
