#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PlacementWatch.h"
#include "platform/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btActionInterface;
class btConvexShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace zd {

class Collider;
class DrawInterpolation;
class GameObject;
class PhysicsBody;
struct Delivery;

// The Bullet world of the running scene. Colliders join it when they become active and leave
// it when they are deactivated or destroyed. One step: copy moved static and kinematic
// placements in, simulate, write dynamic placements back, then deliver the contact events of
// the step to the components of both objects:
//   onTriggerEnter/Exit(other)    when either collider is a trigger,
//   onCollisionEnter/Exit(c)      otherwise; c.relativeVelocity is the receiver's velocity
//                                 minus the other's before the step, c.impulse the step's
//                                 total contact impulse.
// A body that leaves the world while it touches others delivers the matching exits at once.
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Builds the collider's body at its object's placement. Idempotent.
  void add(Collider& collider);
  void remove(Collider& collider);

  void step(float seconds);
  // Hands the drawing the placements before and after the last step of every body it moved.
  void collectMotions(DrawInterpolation& out) const;

  // First solid collider along the ray (triggers too when asked), ignoring `ignore` and its
  // descendants.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers = false,
               const GameObject* ignore = nullptr) const;
  // First solid collider met by `shape` moved from one centre to another (no turning);
  // hit.distance is the fraction of the way travelled.
  bool sweep(const btConvexShape& shape, Vec3 from, Vec3 to, Quat rotation, RaycastHit& hit,
             const GameObject* ignore = nullptr) const;

  // A Bullet action (a vehicle) that drives the collider's body; it leaves the world with it.
  void attachAction(Collider& collider, btActionInterface& action);
  void detachAction(btActionInterface& action);

  Vec3 gravity() const;
  void setGravity(Vec3 g);
  btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
  size_t bodyCount() const { return watched_.size() + dynamic_.size(); }
  size_t contactCount() const { return contacts_.size(); }
  // FNV-1a over the bits of every body's placement (origin and basis) and velocities, in the
  // world's own order: two runs whose hashes agree at a step simulated alike up to it.
  uint64_t stateHash() const;

 private:
  // Bullet's broadphase group of a body and the groups it meets.
  struct Filter {
    int group, mask;
  };
  // Joining the world, in order: how the body moves, its shape, its Bullet body, its group,
  // then its place in the world's lists.
  static void chooseMotion(PhysicsBody& b);
  static bool buildShape(PhysicsBody& b);  // false (reported) for a mesh without valid triangles
  static void buildRigidBody(PhysicsBody& b);
  static Filter chooseGroup(PhysicsBody& b);
  void registerBody(std::unique_ptr<PhysicsBody> b, Filter filter);

  void syncIn();
  void writeBack();
  void collectContacts();
  void deliverEvents();
  void deliverExit(const ContactTracker::Contact& c);
  void placeBody(PhysicsBody& b, bool resetMotion);
  template <class F>
  void forEachBody(F&& f);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  // Static and kinematic bodies with what their objects' placements were when last copied in,
  // side by side so the check before each step stays in cache; and the dynamic bodies.
  struct Watched {
    PhysicsBody* body;
    PlacementWatch watch;
  };
  // A static body that has not moved for this many steps is looked at every fourth step only,
  // in turn with the others; once it moves it is looked at every step again. A kinematic body
  // is looked at every step: its count stays at 0.
  static constexpr uint32_t kRestSteps = 50;
  uint64_t steps_ = 0;
  std::vector<Watched> watched_;
  // Beside watched_, one for one: steps since its placement last changed. Apart, so that the
  // walk past resting bodies reads a few bytes a body, not the whole watch.
  std::vector<uint32_t> stillSteps_;
  std::vector<PhysicsBody*> dynamic_;
  ContactTracker contacts_;
  // The step's events, kept between steps so that their room is reused.
  std::vector<ContactTracker::Contact> ended_;
  std::vector<ContactTracker::Key> began_, beginning_;
  std::vector<Delivery> exits_;
};

}  // namespace zd
