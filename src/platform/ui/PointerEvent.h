#pragma once
#include "platform/core/Math.h"

namespace zd {

// A pointer event delivered to the UI element (or 3D object) under the pointer.
struct PointerEvent {
  int pointerId = 0;    // finger index for touches, negative for the mouse
  Vec2 position{0, 0};  // screen pixels, origin bottom-left, y up
};

}  // namespace zd
