#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace game {

// A road's centre line on the ground (x, z): the corner points of a layout with every corner
// rounded into an arc, sampled finely, and measured along its length.
class RoadLine {
 public:
  RoadLine(const std::vector<zd::Vec2>& corners, float cornerRadius);

  const std::vector<zd::Vec2>& points() const { return points_; }
  float length() const { return along_.empty() ? 0 : along_.back(); }
  zd::Vec2 pointAt(float s) const;      // s metres from the start, clamped to the line
  zd::Vec2 directionAt(float s) const;  // unit tangent there
  zd::Vec2 sideAt(float s) const;       // unit normal to the right of the direction
  float yawAt(float s) const;           // degrees, 0 along +Z, 90 along +X
  // Shortest distance from p to the line, and how far along the line the nearest point is.
  float distanceTo(zd::Vec2 p, float* along = nullptr) const;

 private:
  size_t segmentAt(float s) const;

  std::vector<zd::Vec2> points_;
  std::vector<float> along_;  // distance from the start to each point
};

}  // namespace game
