#include "game/level/RoadMeasure.h"

#include <algorithm>
#include <cmath>

namespace game {

using namespace zd;

RoadMeasure::RoadMeasure(std::vector<Vec2> points) : points_(std::move(points)) {
  along_.reserve(points_.size());
  for (size_t i = 0; i < points_.size(); ++i)
    along_.push_back(i == 0 ? 0 : along_.back() + glm::distance(points_[i - 1], points_[i]));
}

float RoadMeasure::measure(Vec2 p) {
  if (!usable()) return 0;
  const size_t from = segment_ > 2 ? segment_ - 2 : 0, to = std::min(points_.size() - 1, segment_ + 8);
  float best = 1e30f, bestAlong = 0;
  for (size_t i = from; i < to; ++i) {
    const Vec2 a = points_[i], ab = points_[i + 1] - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
    const float d = glm::distance(p, a + ab * t);
    if (d < best) best = d, bestAlong = along_[i] + t * std::sqrt(len2), segment_ = i;
  }
  return bestAlong;
}

}  // namespace game
