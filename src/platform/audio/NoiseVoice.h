#pragma once
// A burst of band-limited noise under an envelope: drums, splats, clicks.
#include <cstddef>
#include <cstdint>

#include "platform/audio/Envelope.h"
#include "platform/audio/MixBuffer.h"

namespace zd {

class NoiseVoice {
 public:
  // The band runs from lowCutHz (0: no high-pass) up to highCutHz. The same seed gives the same burst.
  NoiseVoice(float lowCutHz, float highCutHz, Envelope envelope, uint32_t seed);

  void render(MixBuffer& out, std::size_t startFrame, float gain) const;

 private:
  float lowCutHz_, highCutHz_;
  Envelope envelope_;
  uint32_t seed_;
};

}  // namespace zd
