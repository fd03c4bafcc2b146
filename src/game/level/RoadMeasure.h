#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace game {

// Distances along a level's road (its "RoadPath" waypoints on the ground plane): where a point
// is along it, searched onward from where the last point was, so a road that comes near itself
// elsewhere does not pull the measure there.
class RoadMeasure {
 public:
  RoadMeasure() = default;
  explicit RoadMeasure(std::vector<zd::Vec2> points);

  bool usable() const { return points_.size() >= 2; }
  float length() const { return along_.empty() ? 0 : along_.back(); }
  // The distance along the road of the road's point nearest `p`; moves the search onward.
  float measure(zd::Vec2 p);
  void restart() { segment_ = 0; }

 private:
  std::vector<zd::Vec2> points_;
  std::vector<float> along_;
  size_t segment_ = 0;
};

}  // namespace game
