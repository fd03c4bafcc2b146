#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace game {

// A touch-drag area: each frame, how far the pointer that pressed it moved since the last
// frame. It follows the finger with the pressing pointer's identifier, wherever that finger
// is in the touch list, until that finger lifts; a mouse pointer (negative) reads the mouse.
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

 private:
  void track(zd::Vec2 p);
};

}  // namespace game
