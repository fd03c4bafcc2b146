/*
 * Gives static access to the current physics world. Without a physics module raycast() reports no
 * hit and gravity() falls back to a fixed vector, while screenRay() needs only a camera and
 * services.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Camera.h"

namespace zd {

bool Physics::screenRay(Vec2 p, Vec3& origin, Vec3& direction) {
  Camera* camera = Camera::main();
  if (!camera || !Services::currentOrNull()) return false;
  // At least one pixel each way keeps the divisions below from dividing by zero.
  float w = float(std::max(1, Input::screenWidth())), h = float(std::max(1, Input::screenHeight()));
  float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
  // The field of view is vertical, so x is widened by the aspect ratio. In an 800 by 600 window at
  // 60 degrees, the point (800, 300) gives about (0.77, 0, 1).
  Vec3 local{(2 * p.x / w - 1) * tanHalf * (w / h), (2 * p.y / h - 1) * tanHalf, 1};
  const Transform& t = camera->transform();
  origin = t.position();
  direction = glm::normalize(t.rotation() * local);
  return true;
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers) {
  PhysicsModule* m = PhysicsModule::current();
  return m && m->world().raycast(origin, direction, maxDistance, hit, hitTriggers);
}

Vec3 Physics::gravity() {
  PhysicsModule* m = PhysicsModule::current();
  return m ? m->world().gravity() : Vec3(0, -9.81f, 0);
}

}  // namespace zd
