#pragma once
#include <optional>
#include <string_view>

namespace zd {

// Numbers as people write them in script lines and on the command line: the whole text is the
// number (no spaces, no '+', no trailing characters), finite and inside the caller's range.
// Check and use go through the same functions, so a value a check accepted can always be read.
class NumberText {
 public:
  static std::optional<long long> whole(std::string_view text, long long min, long long max);
  static std::optional<double> real(std::string_view text, double min, double max);
  // A float a script may hand to the engine: any finite value a float can hold.
  static std::optional<float> real32(std::string_view text);
};

}  // namespace zd
