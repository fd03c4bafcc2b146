#include "platform/controls/VirtualJoystick.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"

namespace zd {

void VirtualJoystick::onPointerDown(const PointerEvent& e) {
  held_ = true;
  pointerId_ = e.pointerId;
  follow(e.position);
}

void VirtualJoystick::onPointerUp(const PointerEvent& e) {
  if (held_ && e.pointerId == pointerId_) release();
}

void VirtualJoystick::update() {
  if (!held_) return;
  if (pointerId_ < 0) {
    follow(Input::mousePosition());
    return;
  }
  for (const Touch& t : Input::touches())
    if (t.fingerId == pointerId_) return follow(t.position);
  release();  // the finger is gone without an up on us
}

void VirtualJoystick::onDisable() {
  if (held_) release();
}

void VirtualJoystick::follow(Vec2 p) {
  InputState& input = Input::state();
  Vec2 centre = PointerRouter::current().rectOf(gameObject()).centre();
  float scale = RectTransform::canvasScale(input.screenWidth(), input.screenHeight());
  Vec2 v = (p - centre) / std::max(radius * scale, 1.0f);
  float len = glm::length(v);
  if (len > 1) v /= len;
  if (len < deadZone) v = {0, 0};
  value_ = v;
  input.setAxis(horizontalAxis, v.x);
  input.setAxis(verticalAxis, v.y);
  if (handle.valid()) handle->transform().setLocalPosition(Vec3(v * radius, 0));
}

void VirtualJoystick::release() {
  held_ = false;
  value_ = {0, 0};
  InputState& input = Input::state();
  input.setAxis(horizontalAxis, 0);
  input.setAxis(verticalAxis, 0);
  if (handle.valid()) handle->transform().setLocalPosition({0, 0, 0});
}

void VirtualJoystick::reflect(ClassBuilder<VirtualJoystick>& c) {
  c.field("radius", &VirtualJoystick::radius)
      .field("deadZone", &VirtualJoystick::deadZone)
      .field("horizontalAxis", &VirtualJoystick::horizontalAxis)
      .field("verticalAxis", &VirtualJoystick::verticalAxis)
      .field("handle", &VirtualJoystick::handle);
}

ZD_REGISTER_COMPONENT(VirtualJoystick);

}  // namespace zd
