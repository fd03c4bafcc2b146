#include "platform/physics/PhysicsBody.h"

#include <btBulletDynamicsCommon.h>

namespace zd {

PhysicsBody::PhysicsBody(Collider& c, GameObject& o) : collider(c), object(o) {}

// Out of line: the Bullet types are complete only here.
PhysicsBody::~PhysicsBody() = default;

}  // namespace zd
