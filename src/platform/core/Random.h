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
  // The generator's whole state, to set back after a nested engine (a watched run) drew from it.
  struct Saved {
    std::mt19937_64 numbers;
    uint64_t draws;
  };
  static Saved save() { return {engine().numbers, engine().draws}; }
  static void restore(const Saved& s) { engine().numbers = s.numbers, engine().draws = s.draws; }
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  // Drawn here rather than by std::uniform_int_distribution, whose algorithm each standard library
  // picks for itself (the browser build's libc++ draws other numbers than GCC's library): Lemire's
  // nearly divisionless method over the 64-bit generator, the one GCC's library uses, so seeds
  // recorded on the desktop keep their draws.
  static int32_t range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    __extension__ using Wide = unsigned __int128;
    Wide product = Wide(engine()()) * span;
    if (uint64_t(product) < span) {
      const uint64_t threshold = -span % span;  // 2^64 mod span: the draws that would favour some values
      while (uint64_t(product) < threshold) product = Wide(engine()()) * span;
    }
    return int32_t(int64_t(minInclusive) + int64_t(product >> 64));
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
