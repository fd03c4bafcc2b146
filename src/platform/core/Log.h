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
  // Replaces where lines go (the engine also traces them; a test keeps them).
  static void setSink(Sink sink);
  static Sink sink();
  // Where they go without one: stdout, which a browser page shows on its console.
  static void print(std::string_view line);
};

// Engine diagnostics (missing references, content and store problems) on stderr, prefixed
// "zdrive: ", apart from the game's log; a page shows them on its console as warnings.
class Diagnostics {
 public:
  using Sink = std::function<void(std::string_view)>;
  static void error(std::string_view message);
  static void setSink(Sink sink);
};

}  // namespace zd
