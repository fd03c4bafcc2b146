#pragma once
#include <array>

#include "platform/render/RenderFrame.h"

namespace zd {

// The six planes of what a view-projection matrix keeps (OpenGL clip space), for throwing out
// instances that would be clipped away anyway before the GPU transforms them.
class ViewVolume {
 public:
  explicit ViewVolume(const Mat4& viewProjection);

  // False only when the sphere lies wholly outside one of the planes.
  bool touchesSphere(Vec3 centre, float radius) const;

 private:
  std::array<Vec4, 6> planes_;  // xyz inward normal (unit), w offset
};

}  // namespace zd
