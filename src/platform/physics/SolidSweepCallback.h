#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "platform/physics/BodyFilter.h"

namespace zd {

// Closest sweep hit among the bodies a BodyFilter accepts. Surfaces the shape moves away
// from or slides along do not stop it, so a body resting on the ground can move sideways.
class SolidSweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  SolidSweepCallback(const btVector3& from, const btVector3& to, BodyFilter filter)
      : ClosestConvexResultCallback(from, to), filter_(filter), direction_((to - from).normalized()) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ClosestConvexResultCallback::needsCollision(proxy) && filter_.accepts(proxy);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (normal.dot(direction_) > -1e-4f) return btScalar(1);
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

 private:
  BodyFilter filter_;
  btVector3 direction_;
};

}  // namespace zd
