#pragma once
#include <cstdint>
#include <random>

namespace zd {

// Uniform random integers from one seedable generator, so a seed replays a run.
class Random {
 public:
  static void seed(uint64_t s) { engine().seed(s); }
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int32_t range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int32_t> d(minInclusive, maxExclusive - 1);
    return d(engine());
  }

 private:
  static std::mt19937_64& engine() {
    static std::mt19937_64 e(1);
    return e;
  }
};

}  // namespace zd
