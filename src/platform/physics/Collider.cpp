/*
 * Keeps a collider in the physics world while it is enabled. Enabling adds it, and disabling or
 * destruction removes it; without a current physics module these calls change nothing.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsModule.h"

namespace zd {

Collider::Collider() = default;

Collider::~Collider() {
  // A body still held here means the world may refer to this collider, so it has to leave before
  // its memory goes.
  if (!body_) return;
  if (PhysicsModule* m = PhysicsModule::current()) m->world().remove(*this);
}

void Collider::onEnable() {
  if (PhysicsModule* m = PhysicsModule::current()) m->world().add(*this);
}

void Collider::onDisable() {
  if (PhysicsModule* m = PhysicsModule::current()) m->world().remove(*this);
}

void Collider::reflect(ClassBuilder<Collider>& c) {
  c.field("shape", &Collider::shape)
      .field("center", &Collider::center)
      .field("size", &Collider::size)
      .field("radius", &Collider::radius)
      .field("height", &Collider::height)
      .field("isTrigger", &Collider::isTrigger)
      .field("friction", &Collider::friction)
      .field("restitution", &Collider::restitution)
      .field("vertices", &Collider::vertices)
      .field("triangles", &Collider::triangles);
}

ZD_REGISTER_COMPONENT(Collider);
// The comma expression is there to run addFacet during static initialisation; the stored true has
// no use of its own.
static const bool colliderFacet [[maybe_unused]] = (Registry::get().addFacet("collider", "Collider"), true);

}  // namespace zd
