#pragma once
#include <cstdint>
#include <random>

namespace zd {

// Uniform random integers from one seedable generator, so a seed replays a run.
class Random {
 public:
  static void seed(uint64_t s) {
    engine().numbers.seed(s);
    engine().draws = 0;
  }
  // How many numbers were drawn since the seed, and the way back to that place.
  static uint64_t draws() { return engine().draws; }
  static void restore(uint64_t s, uint64_t draws) {
    seed(s);
    engine().numbers.discard(draws);
    engine().draws = draws;
  }
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int32_t range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int32_t> d(minInclusive, maxExclusive - 1);
    return d(engine());
  }

 private:
  // The generator's own numbers, counted.
  struct Counted {
    using result_type = std::mt19937_64::result_type;
    static constexpr result_type min() { return std::mt19937_64::min(); }
    static constexpr result_type max() { return std::mt19937_64::max(); }
    result_type operator()() {
      ++draws;
      return numbers();
    }
    std::mt19937_64 numbers{1};
    uint64_t draws = 0;
  };
  static Counted& engine() {
    static Counted e;
    return e;
  }
};

}  // namespace zd
