#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

// A small adaptive binary range coder over bytes, each byte's bits predicted from the byte
// before it (order 1). A run's body repeats itself (the same buttons, the same small steps),
// which this takes down to a fraction, in plain integer arithmetic that every build agrees on.
class RangeCoder {
 public:
  static std::vector<uint8_t> pack(const std::vector<uint8_t>& raw);
  // Exactly `rawSize` bytes back from `packed`; bytes past its end read as zero, so a cut
  // stream gives garbage, never a read out of bounds (the caller checks a checksum).
  static std::string unpack(std::string_view packed, size_t rawSize);
};

}  // namespace zd
