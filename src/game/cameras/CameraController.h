#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace game {

// A look control: the virtual axes "Hor" and "Ver" add up, per frame, into a yaw and a
// clamped pitch that turn `Cam`.
class CameraController : public zd::Component {
 public:
  float MinimumX = -50, MaximumX = 50;    // pitch bounds
  float MinimumY = -100, MaximumY = 100;  // kept for the editor; the yaw is unbounded
  float SensitivityX = 1, SensitivityY = 1;
  zd::Ref<zd::GameObject> Cam;

  void update() override;

  static void reflect(zd::ClassBuilder<CameraController>& c);

 private:
  float rotationY = 0, rotationX = 0;
};

}  // namespace game
