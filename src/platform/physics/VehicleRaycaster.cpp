/*
 * Answers Bullet's vehicle wheel rays with the closest hit that the solid ray filter accepts.
 */
#include "platform/physics/VehicleRaycaster.h"

#include "platform/physics/SolidRayCallback.h"

namespace zd {

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  SolidRayCallback callback(from, to, BodyFilter(false, &car_));
  world_.rayTest(from, to, callback);
  // Null tells the vehicle that this wheel has no ground under it; `result` is then left as it
  // was.
  if (!callback.hasHit()) return nullptr;
  result.m_hitPointInWorld = callback.m_hitPointWorld;
  result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
  result.m_distFraction = callback.m_closestHitFraction;
  return const_cast<btCollisionObject*>(callback.m_collisionObject);
}

}  // namespace zd
