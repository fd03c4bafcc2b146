/*
 * Sums voices into one mono buffer without clamping, so overlapping notes may exceed full scale
 * until normalize rescales them.
 */
#include "platform/audio/MixBuffer.h"

#include <algorithm>
#include <cmath>

namespace zd {

MixBuffer::MixBuffer(std::size_t frames, int sampleRate, bool looping)
    : samples_(frames, 0.0f), sampleRate_(sampleRate), looping_(looping) {}

void MixBuffer::add(std::size_t frame, float value) {
  if (samples_.empty()) return;
  if (frame >= samples_.size()) {
    if (!looping_) return;
    // Modulo folds back overshoots longer than one pass too: frame 250 of 100 lands on 50.
    frame %= samples_.size();
  }
  samples_[frame] += value;
}

void MixBuffer::normalize(float peak) {
  float largest = 0.0f;
  for (float v : samples_) largest = std::max(largest, std::abs(v));
  if (largest <= 0.0f) return;
  const float gain = peak / largest;
  for (float& v : samples_) v *= gain;
}

}  // namespace zd
