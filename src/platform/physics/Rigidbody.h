#pragma once
#include <string_view>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

class btRigidBody;

namespace zd {

class Collider;

// Makes its object's first solid collider a moving body. "dynamic": simulated, and the
// simulation moves the object. "kinematic": moved by the game through the transform, pushes
// dynamic bodies, reports contacts. "static": as if there were no body.
class Rigidbody : public Component {
 public:
  enum class Type { Dynamic, Kinematic, Static };

  Type type = Type::Dynamic;
  float mass = 1;
  float linearDamping = 0;
  float angularDamping = 0.05f;
  bool useGravity = true;

  bool isDynamic() const { return type == Type::Dynamic; }
  bool isKinematic() const { return type == Type::Kinematic; }

  // The collider that carries this body, or none while the object is out of the world.
  Collider* collider() const;
  btRigidBody* bulletBody() const;

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(Vec3 w);
  void addForce(Vec3 force);
  void addImpulse(Vec3 impulse);

  static void reflect(ClassBuilder<Rigidbody>& c);
};

template <>
struct FieldNames<Rigidbody::Type> {
  static constexpr std::pair<std::string_view, Rigidbody::Type> kNames[] = {
      {"dynamic", Rigidbody::Type::Dynamic}, {"kinematic", Rigidbody::Type::Kinematic}, {"static", Rigidbody::Type::Static}};
};

}  // namespace zd
