#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace game {

// Puts the car camera, as it is switched on at boarding, where its follow holds it behind the
// boarded car (the car tagged "Player" plus `offset`), looking at it: the first frame of driving
// already shows the car, whichever of the garage's cars it is, instead of easing over from
// wherever the camera stood in the scene.
class CarCameraStart : public zd::Component {
 public:
  zd::Vec3 offset{0, 6, -12};

  void onEnable() override;

  static void reflect(zd::ClassBuilder<CarCameraStart>& c);
};

}  // namespace game
