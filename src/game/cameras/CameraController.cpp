/*
 * Sums two input axes into angles the component keeps and writes them over the local rotation of
 * another object.
 */
#include "game/cameras/CameraController.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace game {

using namespace zd;

void CameraController::update() {
  rotationY += Input::getAxis("Hor") * SensitivityY;
  rotationX += Input::getAxis("Ver") * SensitivityX;
  // The stored sum itself is clamped, so after a long push past a bound the pitch turns back at
  // once.
  rotationX = std::clamp(rotationX, MinimumX, MaximumX);
  // Negated because a negative x angle tips the view up.
  Cam->transform().setLocalEulerAngles({-rotationX, rotationY, 0});
}

void CameraController::reflect(ClassBuilder<CameraController>& c) {
  c.field("MinimumX", &CameraController::MinimumX)
      .field("MaximumX", &CameraController::MaximumX)
      .field("MinimumY", &CameraController::MinimumY)
      .field("MaximumY", &CameraController::MaximumY)
      .field("SensitivityX", &CameraController::SensitivityX)
      .field("SensitivityY", &CameraController::SensitivityY)
      .field("Cam", &CameraController::Cam);
}

ZD_REGISTER_COMPONENT(CameraController);

}  // namespace game
