#include "platform/audio/ToneVoice.h"

#include <cmath>
#include <numbers>

namespace zd {

ToneVoice::ToneVoice(std::vector<float> harmonics, Envelope envelope) : harmonics_(std::move(harmonics)), envelope_(envelope) {}

void ToneVoice::renderGlide(MixBuffer& out, std::size_t startFrame, float fromHz, float toHz, double glideSeconds,
                            float gain) const {
  const double rate = out.sampleRate();
  const double nyquist = 0.5 * rate;
  const auto frames = std::size_t(std::ceil(envelope_.length() * rate));
  double phase = 0.0;  // in cycles
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / rate;
    double hz = toHz;
    if (t < glideSeconds) hz = fromHz * std::pow(double(toHz) / fromHz, t / glideSeconds);
    const double angle = 2.0 * std::numbers::pi * phase;
    double value = 0.0;
    for (std::size_t k = 0; k < harmonics_.size(); ++k) {
      const double n = double(k + 1);
      if (n * hz >= 0.9 * nyquist) break;
      value += harmonics_[k] * std::sin(n * angle);
    }
    out.add(startFrame + i, float(value) * gain * envelope_.at(t));
    phase += hz / rate;
    phase -= std::floor(phase);
  }
}

}  // namespace zd
