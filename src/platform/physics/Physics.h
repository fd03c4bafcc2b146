#pragma once
#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"

namespace zd {

class GameObject;

// Game code's view of the physics world.
class Physics {
 public:
  static bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers = false);
  // The ray from the drawn camera through a screen point (pixels, origin bottom-left).
  static bool screenRay(Vec2 screenPoint, Vec3& origin, Vec3& direction);
  static Vec3 gravity();
};

}  // namespace zd
