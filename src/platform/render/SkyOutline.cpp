#include "platform/render/SkyOutline.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace zd {

namespace {

Vec3 farPoint(const Mat4& toFarPlane, Vec2 ndc) {
  Vec4 p = toFarPlane * Vec4(ndc, 1, 1);
  return Vec3(p) / p.w;
}

constexpr Vec2 kScreen[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

}  // namespace

SkyOutline SkyOutline::clip(const Mat4& toFarPlane, float floorY) {
  SkyOutline outline;
  float height[4];
  for (int i = 0; i < 4; ++i) height[i] = farPoint(toFarPlane, kScreen[i]).y - floorY;
  // One edge of the half-plane through a square: keep the corners above, add a corner where an
  // edge crosses. The height is affine along each edge, so the crossing is exact.
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    if (height[i] > 0) outline.corners_[outline.count_++] = kScreen[i];
    if ((height[i] > 0) != (height[j] > 0)) {
      const float t = height[i] / (height[i] - height[j]);
      outline.corners_[outline.count_++] = glm::mix(kScreen[i], kScreen[j], t);
    }
  }
  return outline;
}

float SkyOutline::glowFloor(const Mat4& toFarPlane, Vec3 toSun, float halfAngle) {
  const float lowest = std::asin(std::clamp(toSun.y, -1.0f, 1.0f)) - halfAngle;
  if (lowest >= 0 || !coneOnScreen(toFarPlane, toSun, halfAngle)) return 0;
  // A point of the far plane at unit direction u has y = |p| u.y, and |p| is largest at a corner.
  float longest = 0;
  for (Vec2 corner : kScreen) longest = std::max(longest, glm::length(farPoint(toFarPlane, corner)));
  return std::sin(std::max(lowest, -1.5707964f)) * longest;
}

bool SkyOutline::coneOnScreen(const Mat4& toFarPlane, Vec3 way, float halfAngle) {
  // Off the screen when farther from the view's axis than the screen's corners and the cone's size.
  const Vec3 axis = glm::normalize(farPoint(toFarPlane, {0, 0}));
  float reach = 0;
  for (Vec2 corner : kScreen) {
    const Vec3 p = glm::normalize(farPoint(toFarPlane, corner));
    reach = std::max(reach, std::acos(std::clamp(glm::dot(axis, p), -1.0f, 1.0f)));
  }
  return std::acos(std::clamp(glm::dot(axis, way), -1.0f, 1.0f)) <= reach + halfAngle;
}

float SkyOutline::boxFloor(const Mat4& toFarPlane, Vec2 lo, Vec2 hi) {
  lo = glm::max(lo, Vec2(-1)), hi = glm::min(hi, Vec2(1));
  float lowest = 0;
  for (Vec2 corner : {lo, Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)}) lowest = std::min(lowest, farPoint(toFarPlane, corner).y);
  return lowest;
}

bool SkyOutline::overlapsScreen(Vec2 lo, Vec2 hi) { return lo.x < 1 && lo.y < 1 && hi.x > -1 && hi.y > -1; }

}  // namespace zd
