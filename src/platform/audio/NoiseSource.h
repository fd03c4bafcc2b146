#pragma once
// White noise from a fixed-seed xorshift generator, so generated clips are identical on every run
// (std:: distributions are free to differ between standard libraries).
#include <cstdint>

namespace zd {

class NoiseSource {
 public:
  explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}

  // Uniform in [-1, 1).
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_ >> 8) / float(1u << 23) - 1.0f;
  }

 private:
  uint32_t state_;
};

}  // namespace zd
