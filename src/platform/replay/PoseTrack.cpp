#include "platform/replay/PoseTrack.h"

#include <cmath>

namespace zd {

Pose PoseTrack::at(float seconds) const {
  if (samples_.empty()) return {};
  const float along = seconds * rate_;
  if (!(along > 0)) return samples_.front();  // NaN too
  const size_t last = samples_.size() - 1;
  if (along >= float(last)) return samples_.back();
  const size_t i = static_cast<size_t>(std::floor(along));
  const float t = along - float(i);
  const Pose& a = samples_[i];
  const Pose& b = samples_[i + 1];
  return {glm::mix(a.position, b.position, t), slerp(a.rotation, b.rotation, t)};
}

}  // namespace zd
