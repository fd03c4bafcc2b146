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

// Another finger lifting (the joystick's) leaves this one pressed.
void FixedTouchField::onPointerUp(const PointerEvent& e) {
  if (e.pointerId == PointerId) Pressed = false;
}

void FixedTouchField::update() {
  if (Pressed && PointerId >= 0) {
    const Touch* finger = nullptr;
    for (const Touch& t : Input::touches())
      if (t.fingerId == PointerId) finger = &t;
    if (!finger)
      Pressed = false;  // the finger is gone without an up on us
    else
      track(finger->position);
  } else if (Pressed) {
    track(Input::mousePosition());
  }
  if (!Pressed) TouchDist = {0, 0};
}

void FixedTouchField::track(Vec2 p) {
  TouchDist = p - PointerOld;
  PointerOld = p;
}

void FixedTouchField::reflect(ClassBuilder<FixedTouchField>&) {}

ZD_REGISTER_COMPONENT(FixedTouchField);

}  // namespace game
