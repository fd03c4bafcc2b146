#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace zd {

class PhysicsBody;

// A collision volume on its object: "box" (size), "sphere" (radius), "capsule" (radius,
// height end to end along the object's Y) or "mesh" (vertices, triangles). Sizes are scaled by
// the object's scale when the collider enters the world. A trigger reports entries and exits
// instead of pushing back.
//
// Without a Rigidbody the collider is static; it follows its object's placement from step to
// step (moving one is allowed, but a kinematic body is the intended way to move a collider).
class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule, Mesh };

  Shape shape = Shape::Box;
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
  float radius = 0.5f;
  float height = 2;
  bool isTrigger = false;
  float friction = 0.6f;
  float restitution = 0;
  std::vector<Vec3> vertices;
  std::vector<int32_t> triangles;  // three vertex indices a triangle

  Collider();
  ~Collider() override;

  void onEnable() override;
  void onDisable() override;

  bool inWorld() const { return body_ != nullptr; }
  PhysicsBody* body() const { return body_.get(); }

  static void reflect(ClassBuilder<Collider>& c);

 private:
  friend class PhysicsWorld;
  std::unique_ptr<PhysicsBody> body_;
};

template <>
struct FieldNames<Collider::Shape> {
  static constexpr std::pair<std::string_view, Collider::Shape> kNames[] = {{"box", Collider::Shape::Box},
                                                                            {"sphere", Collider::Shape::Sphere},
                                                                            {"capsule", Collider::Shape::Capsule},
                                                                            {"mesh", Collider::Shape::Mesh}};
};

}  // namespace zd
