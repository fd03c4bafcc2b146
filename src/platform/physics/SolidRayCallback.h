/*
 * Narrows Bullet's closest-hit ray test with a BodyFilter.
 */
#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "platform/physics/BodyFilter.h"

namespace zd {

// Closest ray hit among the bodies a BodyFilter accepts.
class SolidRayCallback : public btCollisionWorld::ClosestRayResultCallback {
 public:
  SolidRayCallback(const btVector3& from, const btVector3& to, BodyFilter filter)
      : ClosestRayResultCallback(from, to), filter_(filter) {}

  // Refused bodies drop out before their shape is tested, so they cannot hide a body behind them.
  // Bullet's own group and mask check still applies.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ClosestRayResultCallback::needsCollision(proxy) && filter_.accepts(proxy);
  }

 private:
  BodyFilter filter_;
};

}  // namespace zd
