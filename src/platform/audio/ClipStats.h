#pragma once
// Listening by numbers: level and loop-point measurements of a clip, as fractions of full scale.
#include <cstddef>

#include "platform/audio/PcmClip.h"

namespace zd {

struct ClipStats {
  double seconds = 0;
  double peak = 0;  // largest |sample|
  double rms = 0;
  std::size_t railSamples = 0;  // samples sitting on +-full scale, i.e. clipped
  double firstSample = 0;       // |first| and |last|: a one-shot should start and end near silence
  double lastSample = 0;
  // Across the loop point (last frame followed by the first), worst channel:
  double loopStep = 0;       // |first - last|
  double loopCurvature = 0;  // largest |second difference| at the two frames around the seam
  // The same measures inside the clip, 99th percentile, for comparison.
  double typicalStep = 0;
  double typicalCurvature = 0;

  static ClipStats measure(const PcmClip& clip);

  // The seam is no rougher than `tolerance` times what the clip does anyway from sample to sample:
  // a jump in level shows in the step, a kink (e.g. a half cycle missing) in the curvature.
  bool seamless(double tolerance = 2.0) const {
    return loopStep <= tolerance * typicalStep && loopCurvature <= tolerance * typicalCurvature;
  }
};

}  // namespace zd
