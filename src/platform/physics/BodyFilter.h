#pragma once
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsBody.h"

namespace zd {

// Which bodies a query may meet: never one of the ignored object's hierarchy, and triggers
// only when asked.
class BodyFilter {
 public:
  BodyFilter(bool hitTriggers, const GameObject* ignore) : hitTriggers_(hitTriggers), ignore_(ignore) {}

  bool accepts(const btCollisionObject* object) const {
    auto* body = static_cast<const PhysicsBody*>(object->getUserPointer());
    if (!body) return false;
    if (body->trigger && !hitTriggers_) return false;
    for (const GameObject* o = &body->object; o && ignore_; o = o->parent())
      if (o == ignore_) return false;
    return true;
  }
  bool accepts(const btBroadphaseProxy* proxy) const {
    return accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

 private:
  bool hitTriggers_;
  const GameObject* ignore_;
};

}  // namespace zd
