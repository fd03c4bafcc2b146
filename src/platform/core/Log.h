#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace zd {

// The platform log: the game's own fixed lines, exactly as written, one per line.
class Log {
 public:
  using Sink = std::function<void(std::string_view)>;
  static void write(std::string_view line);
  static void setSink(Sink sink);
};

// Engine diagnostics (missing references, content and store problems) on stderr, apart
// from the game's log.
class Diagnostics {
 public:
  using Sink = std::function<void(std::string_view)>;
  static void error(std::string_view message);
  static void setSink(Sink sink);
};

}  // namespace zd
