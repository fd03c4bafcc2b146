#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Boundary.h"
#include "platform/core/Collision.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionGroups.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SolidRayCallback.h"
#include "platform/physics/SolidSweepCallback.h"
#include "platform/render/DrawInterpolation.h"

namespace zd {

// A contact event about to go out. Objects are held by Ref: a handler may deactivate or
// destroy either side while the event is delivered.
struct Delivery {
  Ref<GameObject> a, b;
  bool trigger = false, toA = false, toB = false;
  Vec3 velocityA{0}, velocityB{0};
  float impulse = 0;

  explicit Delivery(const ContactTracker::Contact& c)
      : a(&c.a->object),
        b(&c.b->object),
        trigger(c.trigger),
        toA(c.enteredA),
        toB(c.enteredB),
        velocityA(c.velocityA),
        velocityB(c.velocityB),
        impulse(c.impulse) {}
};

namespace {

// Calls `hook` on every enabled component of `to`. Entries need an active receiver; exits also
// reach the components of an object that is being switched off, which heard the entry.
template <class F>
void deliver(GameObject& to, bool needActive, const char* hook, F&& call) {
  auto components = to.components();  // a handler may add components
  for (auto& c : components) {
    // Tested per component just before its call, since an earlier handler in this loop may have
    // destroyed or disabled it.
    if (c->isDestroyed() || !c->enabled() || (needActive && !c->isActiveAndEnabled())) continue;
    Boundary::run(c.get(), hook, [&] { call(*c); });
  }
}

// Tells one side of a contact about the other. Nothing is sent once either object is gone, even if
// the receiver itself is still there.
void deliverOne(const Delivery& d, bool entering, bool toA) {
  const Ref<GameObject>& self = toA ? d.a : d.b;
  const Ref<GameObject>& other = toA ? d.b : d.a;
  if (!self.valid() || !other.valid()) return;
  GameObject& receiver = *self.get();
  GameObject& otherObject = *other.get();
  if (d.trigger) {
    if (entering)
      deliver(receiver, true, "onTriggerEnter", [&](Component& c) { c.onTriggerEnter(otherObject); });
    else
      deliver(receiver, false, "onTriggerExit", [&](Component& c) { c.onTriggerExit(otherObject); });
    return;
  }
  Collision collision;
  collision.gameObject = &otherObject;
  if (entering) {
    // Seen from the receiver: with A at (5,0,0) and B at (1,0,0), A hears (4,0,0) and B hears
    // (-4,0,0). An exit leaves velocity and impulse at their defaults.
    collision.relativeVelocity = toA ? d.velocityA - d.velocityB : d.velocityB - d.velocityA;
    collision.impulse = d.impulse;
    deliver(receiver, true, "onCollisionEnter", [&](Component& c) { c.onCollisionEnter(collision); });
  } else {
    deliver(receiver, false, "onCollisionExit", [&](Component& c) { c.onCollisionExit(collision); });
  }
}

// Picks the collider that carries the object's Rigidbody: the first enabled solid one, else the
// first enabled trigger, else none. With a trigger listed before a box, the box wins.
Collider* carrierOf(const GameObject& o) {
  Collider* first = nullptr;
  for (Collider* c : o.getComponents<Collider>()) {
    if (!c->enabled()) continue;
    if (!c->isTrigger) return c;
    if (!first) first = c;
  }
  return first;
}

float maxOf(Vec3 v) { return std::max({v.x, v.y, v.z}); }

}  // namespace

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get())) {
  dynamics_->setGravity(btVector3(0, -9.81f, 0));
}

// Walks the live lists, so `f` must not add or remove bodies.
template <class F>
void PhysicsWorld::forEachBody(F&& f) {
  for (auto& w : watched_) f(*w.body);
  for (PhysicsBody* b : dynamic_) f(*b);
}

PhysicsWorld::~PhysicsWorld() {
  forEachBody([&](PhysicsBody& b) {
    for (btActionInterface* a : b.actions) dynamics_->removeAction(a);
    dynamics_->removeRigidBody(b.body.get());
  });
}

// Does nothing for a collider without a body. The action is listed on the body as well, so that
// remove() and the destructor can take it out of the world before the body goes.
void PhysicsWorld::attachAction(Collider& collider, btActionInterface& action) {
  PhysicsBody* b = collider.body();
  if (!b) return;
  b->actions.push_back(&action);
  dynamics_->addAction(&action);
}

// Searches the bodies for the action, so detaching one that already left with its body has no
// effect.
void PhysicsWorld::detachAction(btActionInterface& action) {
  forEachBody([&](PhysicsBody& b) {
    auto it = std::find(b.actions.begin(), b.actions.end(), &action);
    if (it == b.actions.end()) return;
    b.actions.erase(it);
    dynamics_->removeAction(&action);
  });
}

Vec3 PhysicsWorld::gravity() const { return toEngine(dynamics_->getGravity()); }
void PhysicsWorld::setGravity(Vec3 g) { dynamics_->setGravity(toBullet(g)); }

void PhysicsWorld::add(Collider& collider) {
  if (collider.body_) return;
  auto b = std::make_unique<PhysicsBody>(collider, collider.gameObject());
  chooseMotion(*b);
  if (!buildShape(*b)) return;
  buildRigidBody(*b);
  Filter filter = chooseGroup(*b);
  registerBody(std::move(b), filter);
}

void PhysicsWorld::chooseMotion(PhysicsBody& b) {
  Rigidbody* rb = b.object.getComponent<Rigidbody>();
  if (rb && rb->type != Rigidbody::Type::Static) {
    if (carrierOf(b.object) == &b.collider) {
      b.rigidbody = rb;
      b.motion = rb->isDynamic() ? PhysicsBody::Motion::Dynamic : PhysicsBody::Motion::Kinematic;
    } else {
      b.motion = PhysicsBody::Motion::Kinematic;  // rides along with the body's object
    }
  }
  b.trigger = b.collider.isTrigger;
}

bool PhysicsWorld::buildShape(PhysicsBody& b) {
  const Collider& collider = b.collider;
  const bool dynamic = b.motion == PhysicsBody::Motion::Dynamic;
  Vec3 scale = glm::abs(b.object.transform().lossyScale());
  switch (collider.shape) {
    case Collider::Shape::Box:
      b.shape = std::make_unique<btBoxShape>(toBullet(glm::max(collider.size * scale * 0.5f, Vec3(0.001f))));
      break;
    case Collider::Shape::Sphere:
      b.shape = std::make_unique<btSphereShape>(std::max(collider.radius * maxOf(scale), 0.001f));
      break;
    case Collider::Shape::Capsule: {
      float r = std::max(collider.radius * std::max(scale.x, scale.z), 0.001f);
      float h = collider.height * scale.y;
      b.shape = std::make_unique<btCapsuleShape>(r, std::max(h - 2 * r, 0.0f));
      break;
    }
    case Collider::Shape::Mesh: {
      const auto& v = collider.vertices;
      const auto& t = collider.triangles;
      bool valid = t.size() >= 3 && t.size() % 3 == 0 &&
                   std::all_of(t.begin(), t.end(), [&](int32_t i) { return i >= 0 && size_t(i) < v.size(); });
      if (!valid) {
        Diagnostics::error("collider on \"" + b.object.path() + "\": a mesh needs vertices and triangles of 3 valid indices");
        return false;
      }
      if (dynamic) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (Vec3 p : v) hull->addPoint(toBullet(p * scale), false);
        hull->recalcLocalAabb();
        b.shape = std::move(hull);
      } else {
        b.mesh = std::make_unique<btTriangleMesh>();
        for (size_t i = 0; i < t.size(); i += 3)
          b.mesh->addTriangle(toBullet(v[t[i]] * scale), toBullet(v[t[i + 1]] * scale), toBullet(v[t[i + 2]] * scale));
        b.shape = std::make_unique<btBvhTriangleMeshShape>(b.mesh.get(), true);
      }
      break;
    }
  }
  b.offset = collider.center * scale;
  if (dynamic && b.offset != Vec3(0)) {
    // A moving body turns about its object's origin: an off-centre collider (a car's body above
    // its wheels) hangs in a compound, which keeps the centre of mass low.
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBullet(b.offset)), b.shape.get());
    b.part = std::move(b.shape);
    b.shape = std::move(compound);
    b.offset = Vec3(0);
  }
  return true;
}

void PhysicsWorld::buildRigidBody(PhysicsBody& b) {
  // Only the body that carries the Rigidbody is dynamic.
  const Rigidbody* rb = b.rigidbody;
  const bool dynamic = b.motion == PhysicsBody::Motion::Dynamic;
  float mass = dynamic ? std::max(rb->mass, 0.001f) : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (dynamic) b.shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
  info.m_friction = b.collider.friction;
  info.m_restitution = b.collider.restitution;
  if (rb) {
    info.m_linearDamping = rb->linearDamping;
    info.m_angularDamping = rb->angularDamping;
  }
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b);
}

PhysicsWorld::Filter PhysicsWorld::chooseGroup(PhysicsBody& b) {
  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags();
  Filter filter{CollisionGroups::Dynamic, CollisionGroups::DynamicMask};
  switch (b.motion) {
    case PhysicsBody::Motion::Static:
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      filter = {CollisionGroups::Static, CollisionGroups::StaticMask};
      break;
    case PhysicsBody::Motion::Kinematic:
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      body.setActivationState(DISABLE_DEACTIVATION);
      filter = {CollisionGroups::Kinematic, CollisionGroups::KinematicMask};
      break;
    case PhysicsBody::Motion::Dynamic:
      if (!b.rigidbody->useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      break;
  }
  if (b.trigger) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setActivationState(DISABLE_DEACTIVATION);
    filter = {CollisionGroups::Trigger, CollisionGroups::TriggerMask};
  }
  body.setCollisionFlags(flags);
  return filter;
}

void PhysicsWorld::registerBody(std::unique_ptr<PhysicsBody> b, Filter filter) {
  btRigidBody& body = *b->body;
  const bool dynamic = b->motion == PhysicsBody::Motion::Dynamic;
  placeBody(*b, true);
  dynamics_->addRigidBody(&body, filter.group, filter.mask);
  if (dynamic && !b->rigidbody->useGravity) body.setGravity(btVector3(0, 0, 0));
  if (dynamic) {
    b->index = dynamic_.size();
    dynamic_.push_back(b.get());
  } else {
    b->index = watched_.size();
    watched_.push_back({b.get(), {}});
    watched_.back().watch.remember(b->object);
    stillSteps_.push_back(0);
  }
  Collider& collider = b->collider;
  collider.body_ = std::move(b);
}

void PhysicsWorld::remove(Collider& collider) {
  if (!collider.body_) return;
  // The collider is without a body from here on, so a handler called below may add it again. The
  // old body lives until this function returns.
  std::unique_ptr<PhysicsBody> b = std::move(collider.body_);
  for (btActionInterface* a : b->actions) dynamics_->removeAction(a);
  dynamics_->removeRigidBody(b->body.get());
  if (b->motion == PhysicsBody::Motion::Dynamic) {
    // The last entry fills the gap and learns its new slot: removing slot 1 of 4 moves slot 3 to
    // 1. Order is lost, but nothing relies on it.
    dynamic_[b->index] = dynamic_.back();
    dynamic_[b->index]->index = b->index;
    dynamic_.pop_back();
  } else {
    watched_[b->index] = std::move(watched_.back());
    watched_[b->index].body->index = b->index;
    watched_.pop_back();
    // Must mirror the move in watched_, as both lists share one index.
    stillSteps_[b->index] = stillSteps_.back();
    stillSteps_.pop_back();
  }

  // A local list, not exits_: a handler may cause this removal while deliverEvents() is walking
  // exits_.
  std::vector<Delivery> exits;
  for (auto& c : contacts_.removeBody(b.get())) exits.emplace_back(c);
  // A whole scene going away tells nobody: its handlers would only reach objects being torn down.
  World* w = World::currentOrNull();
  if (w && w->unloading()) return;
  for (auto& d : exits) {
    // Only a side that heard the entry hears the exit.
    if (d.toA) deliverOne(d, false, true);
    if (d.toB) deliverOne(d, false, false);
  }
}

// Copies the object's world placement into Bullet. The offset turns with the object: at (5,0,0),
// turned 90 degrees about Y, an offset of (1,0,0) puts the body at (5,0,-1).
void PhysicsWorld::placeBody(PhysicsBody& b, bool resetMotion) {
  const Transform& t = b.object.transform();
  Quat rot = t.rotation();
  btTransform placed = toBullet(t.position() + rot * b.offset, rot);
  b.body->setWorldTransform(placed);
  // A kinematic body keeps its previous placement as the interpolation start, so the step
  // knows how fast it moved and pushes dynamic bodies accordingly.
  if (resetMotion) b.body->setInterpolationWorldTransform(placed);
  if (b.motion == PhysicsBody::Motion::Dynamic) {
    // Noted so that syncIn() does not take this placement for a move by the game.
    b.writtenPosition = t.localPosition();
    b.writtenRotation = t.localRotation();
  }
}

void PhysicsWorld::syncIn() {
  // Memory-bound: the placements are scattered, so fetch a few ahead while comparing.
  constexpr size_t kAhead = 6;
  ++steps_;
  auto due = [&](size_t i) { return stillSteps_[i] < kRestSteps || ((i + steps_) & 3) == 0; };
  for (size_t i = 0; i < std::min(kAhead, watched_.size()); ++i)
    if (due(i)) watched_[i].watch.prefetch();
  for (size_t i = 0; i < watched_.size(); ++i) {
    if (i + kAhead < watched_.size() && due(i + kAhead)) watched_[i + kAhead].watch.prefetch();
    if (!due(i)) continue;
    Watched& w = watched_[i];
    if (!w.watch.changed()) {
      if (stillSteps_[i] < kRestSteps && w.body->motion != PhysicsBody::Motion::Kinematic) ++stillSteps_[i];
      continue;
    }
    stillSteps_[i] = 0;
    PhysicsBody& b = *w.body;
    bool kinematic = b.motion == PhysicsBody::Motion::Kinematic;
    placeBody(b, !kinematic);
    if (!kinematic) dynamics_->updateSingleAabb(b.body.get());
    w.watch.remember(b.object);
  }
  for (PhysicsBody* b : dynamic_) {
    const Transform& t = b->object.transform();
    if (t.localPosition() != b->writtenPosition || t.localRotation() != b->writtenRotation) {
      placeBody(*b, true);  // moved by the game: a teleport that keeps the velocity
      b->body->activate(true);
    }
    b->velocityBefore = toEngine(b->body->getLinearVelocity());
    const btTransform& placed = b->body->getWorldTransform();  // a sleeping body may wake in the step
    b->stepFromRotation = toEngine(placed.getRotation());
    b->stepFromPosition = toEngine(placed.getOrigin()) - b->stepFromRotation * b->offset;
  }
}

void PhysicsWorld::writeBack() {
  for (PhysicsBody* b : dynamic_) {
    if (!b->body->isActive()) continue;
    const btTransform& placed = b->body->getWorldTransform();
    Quat rot = toEngine(placed.getRotation());
    Transform& t = b->object.transform();
    t.setRotation(rot);
    t.setPosition(toEngine(placed.getOrigin()) - rot * b->offset);
    b->writtenPosition = t.localPosition();
    b->writtenRotation = t.localRotation();
    b->movedInStep = steps_;
  }
}

void PhysicsWorld::collectMotions(DrawInterpolation& out) const {
  for (const PhysicsBody* b : dynamic_) {
    if (b->movedInStep != steps_ || steps_ == 0) continue;
    const btTransform& placed = b->body->getWorldTransform();
    Quat rot = toEngine(placed.getRotation());
    out.add({&b->object, b->stepFromPosition, b->stepFromRotation, toEngine(placed.getOrigin()) - rot * b->offset, rot});
  }
}

void PhysicsWorld::collectContacts() {
  // A dynamic body reports its speed from before the impact, others the one Bullet holds for them.
  auto velocity = [](const PhysicsBody* b) {
    return b->motion == PhysicsBody::Motion::Dynamic ? b->velocityBefore : toEngine(b->body->getLinearVelocity());
  };
  contacts_.beginStep();
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    // A manifold without points means the bounds overlap but the surfaces do not touch.
    if (points == 0) continue;
    auto* a = static_cast<PhysicsBody*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<PhysicsBody*>(m->getBody1()->getUserPointer());
    if (!a || !b) continue;
    ContactTracker::Contact& c = contacts_.touch(a, b, a->trigger || b->trigger);
    for (int p = 0; p < points; ++p) c.impulse += m->getContactPoint(p).getAppliedImpulse();
    // Velocities are taken only until a side has heard the entry. They follow the contact's own a
    // and b, whichever way round the manifold lists the bodies.
    if (!c.enteredA && !c.enteredB) {
      c.velocityA = velocity(c.a);
      c.velocityB = velocity(c.b);
    }
  }
  contacts_.endStep(ended_, began_);
}

// Sends the exits first, then the entries. Exits are turned into deliveries before any handler
// runs, because the ended contacts point at bodies that a handler may remove.
void PhysicsWorld::deliverEvents() {
  if (!ended_.empty()) {
    exits_.clear();
    for (auto& c : ended_) exits_.emplace_back(c);
    ended_.clear();
    for (auto& d : exits_) {
      if (d.toA) deliverOne(d, false, true);
      if (d.toB) deliverOne(d, false, false);
    }
    exits_.clear();
  }
  // Handlers may step nothing, but keep the list they are walking apart from began_ anyway.
  std::swap(beginning_, began_);
  began_.clear();
  for (auto& key : beginning_) {
    // Each side is marked before it hears the entry, so a handler that switches either
    // object off in between sends the exit to exactly the sides that heard the entry.
    ContactTracker::Contact* c = contacts_.find(key);
    if (!c) continue;
    c->enteredA = true;
    Delivery d(*c);
    deliverOne(d, true, true);
    // Looked up again because the first handler may have ended the contact; the second side then
    // hears neither entry nor exit.
    c = contacts_.find(key);
    if (!c) continue;
    c->enteredB = true;
    deliverOne(d, true, false);
  }
}

void PhysicsWorld::step(float seconds) {
  if (seconds <= 0) return;
  syncIn();
  // Zero substeps makes Bullet simulate exactly one step of the given length, with no remainder
  // carried over and no interpolated placements.
  dynamics_->stepSimulation(seconds, 0, seconds);
  writeBack();
  collectContacts();
  deliverEvents();
}

uint64_t PhysicsWorld::stateHash() const {
  uint64_t h = 14695981039346656037ull;
  auto mix = [&h](const btVector3& v) {
    for (int i = 0; i < 3; ++i) {
      unsigned char bytes[sizeof(btScalar)];
      const btScalar x = v[i];
      std::memcpy(bytes, &x, sizeof bytes);
      for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
  };
  const btCollisionObjectArray& objects = dynamics_->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btTransform& t = objects[i]->getWorldTransform();
    mix(t.getOrigin());
    for (int r = 0; r < 3; ++r) mix(t.getBasis()[r]);
    if (const btRigidBody* body = btRigidBody::upcast(objects[i])) {
      mix(body->getLinearVelocity());
      mix(body->getAngularVelocity());
    }
  }
  return h;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers,
                           const GameObject* ignore) const {
  float len = glm::length(direction);
  if (len < 1e-9f || maxDistance <= 0) return false;
  // The direction is normalised, so its length does not matter: (0,0,2) with a distance of 10 ends
  // 10 units away. A hit at fraction 0.25 is then reported as 2.5.
  btVector3 from = toBullet(origin), to = toBullet(origin + direction / len * maxDistance);
  SolidRayCallback callback(from, to, BodyFilter(hitTriggers, ignore));
  dynamics_->rayTest(from, to, callback);
  if (!callback.hasHit()) return false;
  auto* body = static_cast<PhysicsBody*>(callback.m_collisionObject->getUserPointer());
  hit.collider = &body->collider;
  hit.gameObject = &body->object;
  hit.point = toEngine(callback.m_hitPointWorld);
  hit.normal = toEngine(callback.m_hitNormalWorld);
  hit.distance = callback.m_closestHitFraction * maxDistance;
  return true;
}

bool PhysicsWorld::sweep(const btConvexShape& shape, Vec3 from, Vec3 to, Quat rotation, RaycastHit& hit,
                         const GameObject* ignore) const {
  // Too short a path has no direction, which the callback needs to tell surfaces ahead from those
  // it slides along. `hit` stays untouched whenever false is returned.
  if (glm::length(to - from) < 1e-7f) return false;
  btTransform start = toBullet(from, rotation), end = toBullet(to, rotation);
  SolidSweepCallback callback(start.getOrigin(), end.getOrigin(), BodyFilter(false, ignore));
  dynamics_->convexSweepTest(&shape, start, end, callback);
  if (!callback.hasHit()) return false;
  auto* body = static_cast<const PhysicsBody*>(callback.m_hitCollisionObject->getUserPointer());
  hit.collider = &body->collider;
  hit.gameObject = &body->object;
  hit.point = toEngine(callback.m_hitPointWorld);
  hit.normal = toEngine(callback.m_hitNormalWorld);
  hit.distance = callback.m_closestHitFraction;
  return true;
}

}  // namespace zd
