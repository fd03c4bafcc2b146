#pragma once
#include <algorithm>
#include <cstdint>

namespace game {

// A small, fixed draw for a level: the same seed gives the same level every time.
class SeededDraw {
 public:
  explicit SeededDraw(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  float unit() {  // 0 ≤ x < 1
    state_ = state_ * 1664525u + 1013904223u;
    return float(state_ >> 8) / float(1u << 24);
  }
  float between(float lo, float hi) { return lo + (hi - lo) * unit(); }
  int below(int n) { return std::min(n - 1, int(unit() * float(n))); }

 private:
  uint32_t state_;
};

}  // namespace game
