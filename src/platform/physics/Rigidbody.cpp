/*
 * Forwards velocity, force and impulse calls to the Bullet body of the collider that carries this
 * component. The body is looked up at each call and never stored, because it comes and goes with
 * the collider. Without one, reads give zero and writes are dropped, not kept for later.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"

namespace zd {

Collider* Rigidbody::collider() const {
  // Read every frame (a car's speed): walk the components without collecting them.
  for (auto& component : gameObject().components()) {
    if (component->isDestroyed()) continue;
    auto* c = dynamic_cast<Collider*>(component.get());
    // PhysicsWorld::add() sets this link on the carrier alone, so the object's other colliders are
    // passed over.
    if (c && c->body() && c->body()->rigidbody == this) return c;
  }
  return nullptr;
}

btRigidBody* Rigidbody::bulletBody() const {
  Collider* c = collider();
  return c ? c->body()->body.get() : nullptr;
}

Vec3 Rigidbody::velocity() const {
  btRigidBody* b = bulletBody();
  return b ? toEngine(b->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::setVelocity(Vec3 v) {
  if (btRigidBody* b = bulletBody()) {
    b->setLinearVelocity(toBullet(v));
    // Bullet does not move a sleeping body, so each setter and push here wakes it.
    b->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  btRigidBody* b = bulletBody();
  return b ? toEngine(b->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  if (btRigidBody* b = bulletBody()) {
    b->setAngularVelocity(toBullet(w));
    b->activate(true);
  }
}

void Rigidbody::addForce(Vec3 force) {
  if (btRigidBody* b = bulletBody()) {
    // Acts during the next step and is then cleared, so a lasting push must be repeated for each
    // step.
    b->applyCentralForce(toBullet(force));
    b->activate(true);
  }
}

void Rigidbody::addImpulse(Vec3 impulse) {
  if (btRigidBody* b = bulletBody()) {
    // Changes the velocity at once by impulse over mass: 10 on a mass of 2 adds 5.
    b->applyCentralImpulse(toBullet(impulse));
    b->activate(true);
  }
}

void Rigidbody::reflect(ClassBuilder<Rigidbody>& c) {
  c.field("type", &Rigidbody::type)
      .field("mass", &Rigidbody::mass)
      .field("linearDamping", &Rigidbody::linearDamping)
      .field("angularDamping", &Rigidbody::angularDamping)
      .field("useGravity", &Rigidbody::useGravity);
}

ZD_REGISTER_COMPONENT(Rigidbody);
static const bool bodyFacet [[maybe_unused]] = (Registry::get().addFacet("body", "Rigidbody"), true);

}  // namespace zd
