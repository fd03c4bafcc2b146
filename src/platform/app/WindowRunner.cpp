#include "platform/app/WindowRunner.h"

#include <cstdio>

namespace zd {

int WindowRunner::run(const CommandLine&) {
  std::fprintf(stderr, "zdrive: the window backend is not built yet; run with --headless\n");
  return 2;
}

}  // namespace zd
