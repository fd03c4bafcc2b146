#pragma once
// Mono float buffer that voices are summed into. A looping buffer wraps whatever runs past its end
// back onto its start, so a note ringing over the loop point continues seamlessly on the next pass.
#include <cstddef>
#include <vector>

#include "platform/audio/PcmClip.h"

namespace zd {

class MixBuffer {
 public:
  MixBuffer(std::size_t frames, int sampleRate, bool looping);

  std::size_t frames() const { return samples_.size(); }
  int sampleRate() const { return sampleRate_; }
  bool looping() const { return looping_; }

  // Beyond the end: wraps when looping, is dropped otherwise.
  void add(std::size_t frame, float value);
  float at(std::size_t frame) const { return samples_[frame]; }

  // Scales the whole buffer so its largest magnitude becomes `peak` (a silent buffer stays silent).
  void normalize(float peak);
  PcmClip toClip() const { return PcmClip::fromMono(samples_, sampleRate_); }

 private:
  std::vector<float> samples_;
  int sampleRate_;
  bool looping_;
};

}  // namespace zd
