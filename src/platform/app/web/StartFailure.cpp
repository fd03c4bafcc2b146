#include "platform/app/StartFailure.h"

#include <cstdio>

extern "C" void zdrive_failed(const char* message);  // web/engine.js: Module.onGameError

namespace zd {

int StartFailure::report(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "zdrive: %s\n", message.c_str());
  zdrive_failed(message.c_str());
  return 2;
}

}  // namespace zd
