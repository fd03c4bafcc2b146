#pragma once
// Decoded 16-bit PCM audio, interleaved when stereo.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zd {

struct PcmClip {
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;  // frameCount() * channels values

  std::size_t frameCount() const { return channels > 0 ? samples.size() / channels : 0; }
  double durationSeconds() const { return sampleRate > 0 ? double(frameCount()) / sampleRate : 0.0; }
  bool operator==(const PcmClip&) const = default;

  // Rounds mono float samples (full scale +-1) to 16 bits; values past full scale are clamped.
  static PcmClip fromMono(std::span<const float> mono, int sampleRate);
};

}  // namespace zd
