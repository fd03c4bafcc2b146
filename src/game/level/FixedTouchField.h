#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace game {

// A touch-drag area: each frame, how far the pointer that pressed it moved since the last
// frame. The pointer's identifier is used as an index into the current touch list; a mouse
// pointer (negative) or an index past the end reads the mouse instead.
class FixedTouchField : public zd::Component {
 public:
  zd::Vec2 TouchDist{0, 0};
  zd::Vec2 PointerOld{0, 0};
  bool Pressed = false;

  void onPointerDown(const zd::PointerEvent& e) override;
  void onPointerUp(const zd::PointerEvent& e) override;
  void update() override;

  static void reflect(zd::ClassBuilder<FixedTouchField>& c);

 protected:
  int32_t PointerId = 0;
};

}  // namespace game
