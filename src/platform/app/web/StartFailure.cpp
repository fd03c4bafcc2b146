/*
 * Flushes pending standard output, then passes a start failure to the log and the page, and
 * returns 2 as the run's result.
 */
#include "platform/app/StartFailure.h"

#include <cstdio>

#include "platform/core/Log.h"

extern "C" void zdrive_failed(const char* message);  // web/engine.js: Module.onGameError

namespace zd {

int StartFailure::report(const std::string& message) {
  std::fflush(stdout);
  Diagnostics::error(message);
  zdrive_failed(message.c_str());
  return 2;
}

}  // namespace zd
