#include "game/level/FixedTouchField.h"

#include "platform/input/Input.h"
#include "platform/ui/PointerEvent.h"

namespace game {

using namespace zd;

void FixedTouchField::onPointerDown(const PointerEvent& e) {
  Pressed = true;
  PointerId = e.pointerId;
  PointerOld = e.position;
}

void FixedTouchField::onPointerUp(const PointerEvent&) { Pressed = false; }

void FixedTouchField::update() {
  if (!Pressed) {
    TouchDist = {0, 0};
    return;
  }
  Vec2 p = PointerId >= 0 && PointerId < Input::touchCount() ? Input::touches()[PointerId].position : Input::mousePosition();
  TouchDist = p - PointerOld;
  PointerOld = p;
}

void FixedTouchField::reflect(ClassBuilder<FixedTouchField>&) {}

ZD_REGISTER_COMPONENT(FixedTouchField);

}  // namespace game
