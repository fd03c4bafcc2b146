#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace zd {

// Outside text (a scene key, a script word, an argument, a path) as a diagnostic shows it: control
// characters, NUL and bytes that are not UTF-8 as \xNN, cut with "…", so a hostile name can
// neither flood the terminal nor break the message's one line.
class DiagnosticText {
 public:
  // How much of a name a message shows, in bytes of what it prints between the quotes.
  static constexpr size_t kNameBytes = 64;
  // A path is shown longer: its folders are what tell two files apart.
  static constexpr size_t kPathBytes = 256;

  // "text", with '"' and '\' escaped as well, so where the name ends is plain.
  static std::string quoted(std::string_view text, size_t maxBytes = kNameBytes);
  // The same without the quotes, where a message names outside text unquoted.
  static std::string shown(std::string_view text, size_t maxBytes = kNameBytes);
  static std::string path(std::string_view text) { return shown(text, kPathBytes); }
};

}  // namespace zd
