#include "platform/core/Transform.h"

#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace zd {

namespace {
std::atomic<uint64_t> g_lastSerial{0};
}  // namespace

const Mat4& Transform::world() const {
  const Transform* p = parent();
  const Mat4* parentWorld = p ? &p->world() : nullptr;
  const uint64_t parentSerial = p ? p->serial_ : 0;
  if (serial_ != 0 && madeVersion_ == version_ && madeParentSerial_ == parentSerial) return world_;
  Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
  world_ = parentWorld ? *parentWorld * local : local;
  serial_ = g_lastSerial.fetch_add(1, std::memory_order_relaxed) + 1;
  madeVersion_ = version_;
  madeParentSerial_ = parentSerial;
  return world_;
}

const Mat4& Transform::worldInverse() const {
  const Mat4& w = world();
  if (inverseSerial_ != serial_) {
    inverse_ = glm::inverse(w);
    inverseSerial_ = serial_;
  }
  return inverse_;
}

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
  Transform* p = parent();
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
  Transform* p = parent();
  localPosition_ = p ? Vec3(p->worldInverse() * Vec4(world, 1)) : world;
  ++version_;
}

Quat Transform::rotation() const {
  Transform* p = parent();
  return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(Quat world) {
  Transform* p = parent();
  localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
  ++version_;
}

Vec3 Transform::lossyScale() const {
  Transform* p = parent();
  // Multiplied per axis, ignoring rotation between the levels: (2,1,1) over (3,1,1) gives (6,1,1).
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::lookAt(Vec3 worldPoint, Vec3 up) {
  Vec3 dir = worldPoint - position();
  if (glm::length(dir) < 1e-6f) return;  // nothing to look at: keep the facing
  setRotation(lookRotation(dir, up));
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = angleAxis(degrees, axis);
  // Only the offset from the point turns: point (1,0,0), position (3,0,0) and 180 degrees about Y
  // give (-1,0,0).
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::rotate(Vec3 eulerDegrees, bool worldSpace) {
  Quat q = eulerToRotation(eulerDegrees);
  if (worldSpace)
    setRotation(q * rotation());
  else
    setLocalRotation(localRotation_ * q);
}

}  // namespace zd
