#pragma once
// A pitched note built from sine harmonics under an envelope. Harmonics above the Nyquist limit are
// left out, which keeps bright waves free of aliasing.
#include <cstddef>
#include <vector>

#include "platform/audio/Envelope.h"
#include "platform/audio/MixBuffer.h"

namespace zd {

class ToneVoice {
 public:
  // harmonics[k] is the amplitude of harmonic k+1.
  ToneVoice(std::vector<float> harmonics, Envelope envelope);

  void render(MixBuffer& out, std::size_t startFrame, float hz, float gain) const {
    renderGlide(out, startFrame, hz, hz, 0.0, gain);
  }
  // The pitch slides exponentially from fromHz to toHz over glideSeconds, then stays.
  void renderGlide(MixBuffer& out, std::size_t startFrame, float fromHz, float toHz, double glideSeconds, float gain) const;

 private:
  std::vector<float> harmonics_;
  Envelope envelope_;
};

}  // namespace zd
