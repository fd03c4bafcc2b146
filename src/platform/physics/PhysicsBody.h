#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PlacementWatch.h"

class btActionInterface;
class btCollisionShape;
class btRigidBody;
class btTriangleMesh;

namespace zd {

class Collider;
class GameObject;
class Rigidbody;

// The simulation's side of one collider: its Bullet shape and body, and what the world
// needs to keep the body and the object's transform in step.
class PhysicsBody {
 public:
  enum class Motion { Static, Kinematic, Dynamic };

  PhysicsBody(Collider& collider, GameObject& object);
  ~PhysicsBody();

  Collider& collider;
  GameObject& object;
  Rigidbody* rigidbody = nullptr;  // set when this body carries the object's Rigidbody
  Motion motion = Motion::Static;
  bool trigger = false;

  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btCollisionShape> part;  // a dynamic body's off-centre shape, inside `shape`
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> body;

  Vec3 offset{0, 0, 0};     // scaled collider centre, in the object's frame (0 for dynamic bodies)
  Vec3 writtenPosition{0};  // dynamic: the local placement last written back, to spot teleports
  Quat writtenRotation{1, 0, 0, 0};
  Vec3 velocityBefore{0};  // dynamic: linear velocity before the step, for contact reports
  // dynamic: the world placement before the last step it moved in, and that step's number
  Vec3 stepFromPosition{0};
  Quat stepFromRotation{1, 0, 0, 0};
  uint64_t movedInStep = 0;
  size_t index = 0;                         // place in the world's list of its motion (watched or dynamic)
  std::vector<btActionInterface*> actions;  // vehicles driving this body
};

}  // namespace zd
