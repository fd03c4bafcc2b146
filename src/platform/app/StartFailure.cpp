/*
 * Flushes pending stdout text before logging the error, then returns 2.
 */
#include "platform/app/StartFailure.h"

#include <cstdio>

#include "platform/core/Log.h"

namespace zd {

int StartFailure::report(const std::string& message) {
  std::fflush(stdout);
  Diagnostics::error(message);
  return 2;
}

}  // namespace zd
