#pragma once
#include <vector>

#include "platform/replay/Pose.h"

namespace zd {

// The car's poses sampled at a fixed rate through a run, for a ghost: read at any time by
// interpolating between the samples (position lerp, rotation slerp), never by re-simulating.
class PoseTrack {
 public:
  static constexpr float kDefaultRate = 10;  // samples a second

  PoseTrack() = default;
  explicit PoseTrack(float rate) : rate_(rate) {}
  float rate() const { return rate_; }
  float interval() const { return 1.0f / rate_; }
  void reserve(size_t n) { samples_.reserve(n); }
  void clear() { samples_.clear(); }
  void add(const Pose& p) { samples_.push_back(p); }
  const std::vector<Pose>& samples() const { return samples_; }
  std::vector<Pose>& samples() { return samples_; }
  bool empty() const { return samples_.empty(); }
  float duration() const { return samples_.size() < 2 ? 0 : float(samples_.size() - 1) * interval(); }

  // The pose at `seconds` into the run: the first before the start, the last after the end.
  Pose at(float seconds) const;

 private:
  float rate_ = kDefaultRate;
  std::vector<Pose> samples_;
};

}  // namespace zd
