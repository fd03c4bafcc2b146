#include "platform/audio/PcmClip.h"

#include <algorithm>
#include <cmath>

namespace zd {

PcmClip PcmClip::fromMono(std::span<const float> mono, int sampleRate) {
  PcmClip clip;
  clip.sampleRate = sampleRate;
  clip.channels = 1;
  clip.samples.reserve(mono.size());
  for (float v : mono) {
    // NaN would be undefined in lround; treat it as silence.
    float x = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
    clip.samples.push_back(static_cast<int16_t>(std::lround(x * 32767.0f)));
  }
  return clip;
}

}  // namespace zd
