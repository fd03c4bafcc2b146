#include "platform/render/ViewVolume.h"

namespace zd {

ViewVolume::ViewVolume(const Mat4& m) {
  // A point is kept when -w <= x, y, z <= w: each side is row 3 plus or minus rows 0..2.
  const Mat4 t = glm::transpose(m);
  for (int axis = 0; axis < 3; ++axis) {
    planes_[2 * axis] = t[3] + t[axis];
    planes_[2 * axis + 1] = t[3] - t[axis];
  }
  for (Vec4& p : planes_) {
    float length = glm::length(Vec3(p));
    if (length > 0) p /= length;
  }
}

bool ViewVolume::touchesSphere(Vec3 centre, float radius) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
  return true;
}

}  // namespace zd
