/*
 * Derives the smoothing coefficient from the cutoff; higher cutoffs bring it nearer 1, following
 * input faster.
 */
#include "platform/audio/OnePoleFilter.h"

#include <cmath>
#include <numbers>

namespace zd {

OnePoleFilter::OnePoleFilter(float cutoffHz, float sampleRate)
    : coefficient_(1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoffHz / sampleRate)) {}

}  // namespace zd
