#include "platform/input/DrivingControls.h"

#include "platform/input/Input.h"

namespace zd {

// Both axes are worked out from all four flags, so opposite buttons cancel: with gas and brake
// held the throttle is 1 - 1 = 0, and letting the brake go brings it back to 1.
void DrivingControls::set(bool& flag, bool held) {
  flag = held;
  Input::state().setAxis(throttleAxis, float(accelerate_) - float(brake_));
  Input::state().setAxis(steerAxis, float(right_) - float(left_));
}

void DrivingControls::onDisable() {
  accelerate_ = brake_ = left_ = right_ = false;
  set(accelerate_, false);
}

void DrivingControls::reflect(ClassBuilder<DrivingControls>& c) {
  c.field("throttleAxis", &DrivingControls::throttleAxis)
      .field("steerAxis", &DrivingControls::steerAxis)
      .method("AccelerateDown", &DrivingControls::AccelerateDown)
      .method("AccelerateUp", &DrivingControls::AccelerateUp)
      .method("BrakeDown", &DrivingControls::BrakeDown)
      .method("BrakeUp", &DrivingControls::BrakeUp)
      .method("LeftDown", &DrivingControls::LeftDown)
      .method("LeftUp", &DrivingControls::LeftUp)
      .method("RightDown", &DrivingControls::RightDown)
      .method("RightUp", &DrivingControls::RightUp);
}

ZD_REGISTER_COMPONENT(DrivingControls);

}  // namespace zd
