#pragma once
#include <cstdint>

#include "platform/core/Math.h"

namespace zd {

class GameObject;

// Placement of a scene object: local position, rotation and scale relative to its parent.
// World values are derived through the parent chain, so they are never stale. The world
// matrix (and its inverse) is kept until the local placement, the parent or the parent's own
// world matrix changes: a read walks the chain to check, and makes the matrix again only where
// something changed, with the same arithmetic as ever.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    ++version_;
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    ++version_;
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    ++version_;
  }
  Vec3 localEulerAngles() const { return rotationToEuler(localRotation_); }
  void setLocalEulerAngles(Vec3 e) {
    localRotation_ = eulerToRotation(e);
    ++version_;
  }

  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat rotation() const;
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return rotationToEuler(rotation()); }
  void setEulerAngles(Vec3 e) { setRotation(eulerToRotation(e)); }
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  Mat4 localToWorld() const { return world(); }
  Vec3 transformPoint(Vec3 local) const { return Vec3(world() * Vec4(local, 1)); }

  // Turns forward towards a world point, with up as close to `up` as possible.
  void lookAt(Vec3 worldPoint, Vec3 up = kUp);
  // Turns position and orientation around a world point about a world axis.
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  // Turns by Euler angles in the object's own frame (local) or the world frame.
  void rotate(Vec3 eulerDegrees, bool worldSpace = false);
  void translate(Vec3 delta) { setPosition(position() + delta); }

 private:
  const Mat4& world() const;
  const Mat4& worldInverse() const;

  GameObject& owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  uint32_t version_ = 0;  // counts changes of the local placement

  // The kept world matrix: made from version madeVersion_ under the parent matrix numbered
  // madeParentSerial_ (0: no parent). Every matrix made gets a new number (serial_, 0 for none
  // yet), so a child sees when its parent's has been made again, or its parent is another.
  mutable Mat4 world_{1};
  mutable Mat4 inverse_{1};
  mutable uint64_t serial_ = 0;
  mutable uint64_t inverseSerial_ = 0;  // the world matrix inverse_ was made from
  mutable uint64_t madeParentSerial_ = 0;
  mutable uint32_t madeVersion_ = 0;
};

}  // namespace zd
