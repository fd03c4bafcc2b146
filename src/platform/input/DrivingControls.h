#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zd {

// The on-screen driving buttons: hold buttons bind their press and release to these
// handlers, which feed the virtual axes "Throttle" (accelerate +1, brake/reverse −1) and
// "Steer" (right +1, left −1) that the active car reads. Switched off, nothing is held.
class DrivingControls : public Component {
 public:
  std::string throttleAxis = "Throttle";
  std::string steerAxis = "Steer";

  void AccelerateDown() { set(accelerate_, true); }
  void AccelerateUp() { set(accelerate_, false); }
  void BrakeDown() { set(brake_, true); }
  void BrakeUp() { set(brake_, false); }
  void LeftDown() { set(left_, true); }
  void LeftUp() { set(left_, false); }
  void RightDown() { set(right_, true); }
  void RightUp() { set(right_, false); }

  void onDisable() override;

  static void reflect(ClassBuilder<DrivingControls>& c);

 private:
  void set(bool& flag, bool held);
  bool accelerate_ = false, brake_ = false, left_ = false, right_ = false;
};

}  // namespace zd
