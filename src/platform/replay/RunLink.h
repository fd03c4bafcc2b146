#pragma once
#include <string>
#include <string_view>

#include "platform/replay/RunCodec.h"

namespace zd {

// A run as an address fragment: "#run=" and the run's bytes in URL-safe base64 (no padding),
// so the browser build plays it with no server.
class RunLink {
 public:
  static constexpr std::string_view kPrefix = "#run=";
  static constexpr size_t kMaxLinkChars = 4000;  // what a run must fit in to travel as a link

  static std::string fragment(const Run& run);
  // Whether `text` reads as a link (a fragment or a whole address with one) rather than a file.
  static bool isLink(std::string_view text);
  // The run of a fragment or an address ending in one; refuses as RunCodec::decode does.
  static RunCodec::Decoded decode(std::string_view text);

  static std::string base64(const std::vector<uint8_t>& bytes);
  // False on a character outside the URL-safe alphabet or a length no encoding gives.
  static bool unbase64(std::string_view text, std::string& out);
};

}  // namespace zd
