#pragma once
#include "platform/app/CommandLine.h"

namespace zd {

// `zdrive replay list|export|link`: the kept runs, read from the store's file without running
// the game. A run that cannot be found (or no longer decodes) is one line on stderr, exit 1.
class ReplayCommand {
 public:
  static int run(const CommandLine& cl);
};

}  // namespace zd
