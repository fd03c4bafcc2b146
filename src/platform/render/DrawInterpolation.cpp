#include "platform/render/DrawInterpolation.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace zd {

namespace {

bool samePlacement(const Transform& t, Vec3 position, Quat rotation) {
  return glm::length(t.position() - position) < 1e-4f && std::abs(glm::dot(t.rotation(), rotation)) > 1 - 1e-6f;
}

}  // namespace

void DrawInterpolation::clear() {
  motions_.clear();
  corrections_.clear();
}

void DrawInterpolation::blend(float fraction) {
  corrections_.clear();
  float a = std::clamp(fraction, 0.0f, 1.0f);
  for (const Motion& m : motions_) {
    if (!m.object || m.object->isDestroyed()) continue;
    const Transform& t = m.object->transform();
    if (!samePlacement(t, m.toPosition, m.toRotation)) continue;  // teleported since the step
    Vec3 drawnPosition = glm::mix(m.fromPosition, m.toPosition, a);
    Quat drawnRotation = glm::slerp(m.fromRotation, m.toRotation, a);
    if (drawnPosition == m.toPosition && drawnRotation == m.toRotation) continue;
    Mat4 correction = glm::translate(Mat4(1.0f), drawnPosition) * glm::mat4_cast(drawnRotation * glm::inverse(t.rotation())) *
                      glm::translate(Mat4(1.0f), -t.position());
    corrections_[m.object] = correction;
  }
}

const Mat4* DrawInterpolation::correctionOf(const GameObject& object) const {
  if (corrections_.empty()) return nullptr;
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto it = corrections_.find(o); it != corrections_.end()) return &it->second;
  return nullptr;
}

Vec3 DrawInterpolation::offsetOf(const GameObject& object) const {
  const Mat4* k = correctionOf(object);
  if (!k) return Vec3(0);
  Vec3 at = object.transform().position();
  return Vec3(*k * Vec4(at, 1)) - at;
}

}  // namespace zd
