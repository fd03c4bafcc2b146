#include "platform/audio/ClipStats.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zd {

namespace {

constexpr double kFullScale = 32767.0;

double percentile99(std::vector<double>& values) {
  if (values.empty()) return 0.0;
  // The index is cut to a whole number: 51 values give 50 * 0.99 = 49.5, so index 49, the second
  // largest. nth_element reorders the caller's vector.
  auto nth = values.begin() + std::ptrdiff_t(double(values.size() - 1) * 0.99);
  std::nth_element(values.begin(), nth, values.end());
  return *nth;
}

}  // namespace

ClipStats ClipStats::measure(const PcmClip& clip) {
  ClipStats s;
  s.seconds = clip.durationSeconds();
  if (clip.samples.empty()) return s;

  double sumSquares = 0;
  for (int16_t v : clip.samples) {
    const double x = std::abs(double(v));
    s.peak = std::max(s.peak, x);
    sumSquares += x * x;
    if (v >= 32767 || v <= -32767) ++s.railSamples;
  }
  s.peak /= kFullScale;
  s.rms = std::sqrt(sumSquares / double(clip.samples.size())) / kFullScale;

  const std::size_t frames = clip.frameCount();
  const int channels = clip.channels;
  s.firstSample = std::abs(clip.samples.front()) / kFullScale;
  s.lastSample = std::abs(clip.samples.back()) / kFullScale;
  if (frames < 3) return s;

  std::vector<double> steps, curvatures;
  steps.reserve(clip.samples.size());
  curvatures.reserve(clip.samples.size());
  for (int c = 0; c < channels; ++c) {
    auto at = [&](std::size_t frame) { return double(clip.samples[frame * channels + c]) / kFullScale; };
    for (std::size_t i = 1; i < frames; ++i) steps.push_back(std::abs(at(i) - at(i - 1)));
    for (std::size_t i = 1; i + 1 < frames; ++i) curvatures.push_back(std::abs(at(i + 1) - 2 * at(i) + at(i - 1)));

    const double last = at(frames - 1), beforeLast = at(frames - 2), first = at(0), second = at(1);
    s.loopStep = std::max(s.loopStep, std::abs(first - last));
    s.loopCurvature = std::max({s.loopCurvature, std::abs(first - 2 * last + beforeLast), std::abs(second - 2 * first + last)});
  }
  s.typicalStep = percentile99(steps);
  s.typicalCurvature = percentile99(curvatures);
  return s;
}

}  // namespace zd
