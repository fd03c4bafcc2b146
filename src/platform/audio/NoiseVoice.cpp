/*
 * Filters seeded white noise into a band, shapes it with the envelope and adds it to a mix buffer.
 * Generator and filters are created anew in each render, so a voice keeps no state between bursts.
 */
#include "platform/audio/NoiseVoice.h"

#include <cmath>

#include "platform/audio/NoiseSource.h"
#include "platform/audio/OnePoleFilter.h"

namespace zd {

NoiseVoice::NoiseVoice(float lowCutHz, float highCutHz, Envelope envelope, uint32_t seed)
    : lowCutHz_(lowCutHz), highCutHz_(highCutHz), envelope_(envelope), seed_(seed) {}

void NoiseVoice::render(MixBuffer& out, std::size_t startFrame, float gain) const {
  const float rate = float(out.sampleRate());
  NoiseSource noise(seed_);
  // Two low-pass stages for a steeper top; the high-pass removes rumble below the band.
  OnePoleFilter top1(highCutHz_, rate), top2(highCutHz_, rate), bottom(lowCutHz_ > 0 ? lowCutHz_ : 1.0f, rate);
  // Rounded up to keep the last partial frame: 0.125 s at 44100 Hz is 5512.5, so 5513 frames.
  const auto frames = std::size_t(std::ceil(envelope_.length() * rate));
  for (std::size_t i = 0; i < frames; ++i) {
    float v = top2.lowPass(top1.lowPass(noise.next()));
    if (lowCutHz_ > 0) v = bottom.highPass(v);
    out.add(startFrame + i, v * gain * envelope_.at(double(i) / rate));
  }
}

}  // namespace zd
