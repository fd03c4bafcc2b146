#pragma once
#include "platform/core/GameObject.h"
#include "platform/tween/TweenArgs.h"

namespace game {

// Where a screen's element slides in from. The screens ask for a far-away start (x -1500, y 1500,
// y -5500 from the reference 1280x720 layout); on a wider or taller screen an element anchored to
// the far edge would still show there. This pushes the start on until the element's whole rect is
// off the screen, and leaves it where it already is.
class SlideIn {
 public:
  static constexpr float kClear = 10;  // reference units between the element and the screen's edge

  static zd::TweenArgs offScreen(zd::GameObject& element, zd::TweenArgs args);
};

}  // namespace game
