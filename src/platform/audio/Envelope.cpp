#include "platform/audio/Envelope.h"

#include <algorithm>
#include <cmath>

namespace zd {

float Envelope::at(double t) const {
  if (t < 0.0 || t >= length_) return 0.0f;
  double level = 1.0;
  if (t < attack_) {
    level = t / attack_;
  } else if (t > attack_ + hold_) {
    level = std::exp(-(t - attack_ - hold_) / decay_);
  }
  // The last 10% of the length (at most 20 ms) fades linearly to zero.
  const double fade = std::min(0.1 * length_, 0.02);
  const double remaining = length_ - t;
  if (remaining < fade) level *= remaining / fade;
  return float(level);
}

}  // namespace zd
