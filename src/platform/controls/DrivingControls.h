#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace zd {

// The on-screen driving buttons: hold buttons bind their press and release to these
// handlers, which feed the virtual axes "Throttle" (accelerate +1, brake/reverse −1) and
// "Steer" (right +1, left −1) that the active car reads. Switched off, nothing is held.
// On wake it lays itself out for the stored controls: with "auto" the gas button goes (the car
// keeps its gas on), with "tilt" the steering buttons go where a sensor steers, and left-handed
// mirrors the buttons across the screen.
class DrivingControls : public Component {
 public:
  std::string throttleAxis = "Throttle";
  std::string steerAxis = "Steer";
  Ref<GameObject> accelerate, brake, left, right;  // the buttons, when the layout should follow the preset

  void AccelerateDown() { set(accelerate_, true); }
  void AccelerateUp() { set(accelerate_, false); }
  void BrakeDown() { set(brake_, true); }
  void BrakeUp() { set(brake_, false); }
  void LeftDown() { set(left_, true); }
  void LeftUp() { set(left_, false); }
  void RightDown() { set(right_, true); }
  void RightUp() { set(right_, false); }

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  static void reflect(ClassBuilder<DrivingControls>& c);

 private:
  void set(bool& flag, bool held);
  bool accelerate_ = false, brake_ = false, left_ = false, right_ = false;
  bool autoGas_ = false, tiltSteer_ = false;
};

}  // namespace zd
