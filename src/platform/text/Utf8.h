#pragma once
#include <string>
#include <string_view>

namespace zd {

// UTF-8 to code points; a malformed byte becomes U+FFFD.
class Utf8 {
 public:
  static std::u32string decode(std::string_view utf8);
};

}  // namespace zd
