#pragma once
#include <array>

#include "platform/core/Math.h"

namespace zd {

// The part of the screen where the sky can differ from its horizon colour, which the frame is
// cleared to: the screen clipped to where the view direction climbs above `floorY`. The far
// plane's direction is affine in normalised device coordinates, so that is a half-plane and the
// outline a convex polygon of up to five corners, drawn as a fan; none when the sky is all
// horizon there. The floor sits below 0 only where the sun's glow or the moon dips below the
// horizon on the screen.
class SkyOutline {
 public:
  static constexpr int kMaxCorners = 5;

  // toFarPlane maps NDC (x, y, 1, 1) onto the far plane's point in the view's direction
  // (divided by w), unrotated: the inverse of the projection times the view's rotation.
  static SkyOutline clip(const Mat4& toFarPlane, float floorY);

  // The floor that keeps the glow within halfAngle (radians) of the unit direction toSun on the
  // outline: 0 where the glow stays above the horizon or off the screen.
  static float glowFloor(const Mat4& toFarPlane, Vec3 toSun, float halfAngle);
  // Whether any direction within halfAngle of the unit direction `way` may show on the screen.
  static bool coneOnScreen(const Mat4& toFarPlane, Vec3 way, float halfAngle);
  // The floor that keeps a screen box (NDC, lo to hi) on the outline; 0 when it is above the
  // horizon. The box must overlap the screen (see overlapsScreen).
  static float boxFloor(const Mat4& toFarPlane, Vec2 lo, Vec2 hi);
  static bool overlapsScreen(Vec2 lo, Vec2 hi);

  int count() const { return count_; }
  const Vec2* corners() const { return corners_.data(); }

 private:
  std::array<Vec2, kMaxCorners> corners_{};
  int count_ = 0;
};

}  // namespace zd
