/*
 * Builds a polyline with rounded corners and answers questions about it by distance or by
 * position. The constructor fills points_ and, index for index, along_, the running distance to
 * each point. pointAt and directionAt find their segment through segmentAt, sideAt and yawAt
 * derive from directionAt, and distanceTo scans the segments one by one.
 */
#include "game/levelgen/RoadLine.h"

#include <algorithm>
#include <cmath>

namespace game {

using zd::Vec2;

namespace {
constexpr float kArcStepDegrees = 5;
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

RoadLine::RoadLine(const std::vector<Vec2>& corners, float cornerRadius) {
  if (corners.empty()) return;
  points_.push_back(corners.front());
  for (size_t i = 1; i + 1 < corners.size(); ++i) {
    Vec2 a = corners[i - 1], b = corners[i], c = corners[i + 1];
    Vec2 d1 = glm::normalize(b - a), d2 = glm::normalize(c - b);
    float turn = std::atan2(cross(d1, d2), glm::dot(d1, d2));  // + turns left (towards -X from +Z)
    // A nearly straight corner keeps its point as it is; the tangent of so small an angle would be
    // a divisor close to zero below.
    if (std::abs(turn) < 1e-3f) {
      points_.push_back(b);
      continue;
    }
    // The arc may use at most half of each neighbouring straight.
    float room = 0.5f * std::min(glm::distance(a, b), glm::distance(b, c));
    // For a 90 degree turn between straights of 20 and 40 m, room is 10 and the tangent 1, so a
    // cornerRadius of 15 is cut to 10 and the arc starts 10 m before the corner.
    float radius = std::min(cornerRadius, room / std::tan(std::abs(turn) * 0.5f));
    float tangent = radius * std::tan(std::abs(turn) * 0.5f);
    Vec2 start = b - d1 * tangent;
    Vec2 leftOf1(-d1.y, d1.x);  // the arc's centre lies on the inside of the turn
    Vec2 centre = start + leftOf1 * (turn > 0 ? radius : -radius);
    int steps = std::max(1, int(std::ceil(std::abs(glm::degrees(turn)) / kArcStepDegrees)));
    Vec2 r0 = start - centre;
    for (int k = 0; k <= steps; ++k) {
      float a = turn * float(k) / float(steps);
      Vec2 r(r0.x * std::cos(a) - r0.y * std::sin(a), r0.x * std::sin(a) + r0.y * std::cos(a));
      points_.push_back(centre + r);
    }
  }
  if (corners.size() > 1) points_.push_back(corners.back());
  along_.assign(points_.size(), 0);
  for (size_t i = 1; i < points_.size(); ++i) along_[i] = along_[i - 1] + glm::distance(points_[i - 1], points_[i]);
}

// Needs at least two points, which its callers check, or size() - 2 would wrap around. With along_
// {0, 10, 25}, s = 10 gives segment 1, and s = 25 is capped to 1 as well. Where distances repeat,
// upper_bound takes the last, skipping the zero-length segment.
size_t RoadLine::segmentAt(float s) const {
  auto it = std::upper_bound(along_.begin(), along_.end(), s);
  size_t i = it == along_.begin() ? 0 : size_t(it - along_.begin()) - 1;
  return std::min(i, points_.size() - 2);
}

Vec2 RoadLine::pointAt(float s) const {
  if (points_.size() < 2) return points_.empty() ? Vec2(0) : points_[0];
  s = std::clamp(s, 0.0f, length());
  size_t i = segmentAt(s);
  float span = along_[i + 1] - along_[i];
  float t = span > 0 ? (s - along_[i]) / span : 0;
  return points_[i] + (points_[i + 1] - points_[i]) * t;
}

Vec2 RoadLine::directionAt(float s) const {
  if (points_.size() < 2) return {0, 1};
  size_t i = segmentAt(std::clamp(s, 0.0f, length()));
  return glm::normalize(points_[i + 1] - points_[i]);
}

Vec2 RoadLine::sideAt(float s) const {
  Vec2 d = directionAt(s);
  return {d.y, -d.x};
}

float RoadLine::yawAt(float s) const {
  Vec2 d = directionAt(s);
  return glm::degrees(std::atan2(d.x, d.y));
}

float RoadLine::distanceTo(Vec2 p, float* along) const {
  float best = 1e30f, bestAlong = 0;
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    Vec2 a = points_[i], ab = points_[i + 1] - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
    float d = glm::distance(p, a + ab * t);
    // Strictly less, so of equally near segments the one closest to the start wins.
    if (d < best) best = d, bestAlong = along_[i] + t * std::sqrt(len2);
  }
  if (along) *along = bestAlong;
  return best;
}

}  // namespace game
