#pragma once
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionWorld;

namespace zd {

class GameObject;

// The wheel rays of a car: they rest on solid ground only, never on triggers (a car zone)
// and never on the car itself.
class VehicleRaycaster : public btVehicleRaycaster {
 public:
  VehicleRaycaster(btCollisionWorld& world, const GameObject& car) : world_(world), car_(car) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  btCollisionWorld& world_;
  const GameObject& car_;
};

}  // namespace zd
