#pragma once
#include "platform/core/Math.h"

namespace zd {

class GameObject;

// Placement of a scene object: local position, rotation and scale relative to its parent.
// World values are derived through the parent chain on every read, so they are never stale.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) { localRotation_ = glm::normalize(q); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 localEulerAngles() const { return rotationToEuler(localRotation_); }
  void setLocalEulerAngles(Vec3 e) { localRotation_ = eulerToRotation(e); }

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

  Mat4 localToWorld() const;
  Vec3 transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1)); }

  // Turns forward towards a world point, with up as close to `up` as possible.
  void lookAt(Vec3 worldPoint, Vec3 up = kUp);
  // Turns position and orientation around a world point about a world axis.
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  // Turns by Euler angles in the object's own frame (local) or the world frame.
  void rotate(Vec3 eulerDegrees, bool worldSpace = false);
  void translate(Vec3 delta) { setPosition(position() + delta); }

 private:
  GameObject& owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace zd
