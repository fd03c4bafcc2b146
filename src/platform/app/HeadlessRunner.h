#pragma once
#include <optional>
#include <string>

#include "platform/app/CommandLine.h"

namespace zd {

// Runs the game without window or audio device: a fixed frame rate, an input script and a
// trace. The same script, seed and content give the same trace, byte for byte.
class HeadlessRunner {
 public:
  // Returns the process exit code; errors are one line on stderr and code 2.
  static int run(const CommandLine& cl);
};

}  // namespace zd
