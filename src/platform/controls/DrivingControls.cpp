#include "platform/controls/DrivingControls.h"

#include "platform/controls/ControlSettings.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace zd {

void DrivingControls::set(bool& flag, bool held) {
  flag = held;
  Input::state().setAxis(throttleAxis, float(accelerate_) - float(brake_));
  Input::state().setAxis(steerAxis, float(right_) - float(left_));
}

void DrivingControls::awake() {
  ControlSettings settings = ControlSettings::read();
  auto preset = settings.shown(Input::state().tiltSensor());
  autoGas_ = preset == ControlSettings::Preset::Auto;
  tiltSteer_ = preset == ControlSettings::Preset::Tilt;
  auto each = [&](auto&& f) {
    for (Ref<GameObject>* b : {&accelerate, &brake, &left, &right})
      if (b->valid()) f(**b);
  };
  if (autoGas_ && accelerate.valid()) accelerate->setActive(false);
  if (tiltSteer_) {
    if (left.valid()) left->setActive(false);
    if (right.valid()) right->setActive(false);
  }
  if (settings.leftHanded)
    each([](GameObject& b) {
      if (auto* rect = b.getComponent<RectTransform>()) {
        rect->anchor.x = 1 - rect->anchor.x;
        rect->pivot.x = 1 - rect->pivot.x;
      }
      Vec3 p = b.transform().localPosition();
      b.transform().setLocalPosition({-p.x, p.y, p.z});
    });
}

void DrivingControls::onEnable() { Input::state().setDrivingAssists(autoGas_, tiltSteer_); }

void DrivingControls::onDisable() {
  accelerate_ = brake_ = left_ = right_ = false;
  set(accelerate_, false);
  Input::state().setDrivingAssists(false, false);
}

void DrivingControls::reflect(ClassBuilder<DrivingControls>& c) {
  c.field("throttleAxis", &DrivingControls::throttleAxis)
      .field("steerAxis", &DrivingControls::steerAxis)
      .field("accelerate", &DrivingControls::accelerate)
      .field("brake", &DrivingControls::brake)
      .field("left", &DrivingControls::left)
      .field("right", &DrivingControls::right)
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
