#include "platform/app/StartFailure.h"

#include <cstdio>

namespace zd {

int StartFailure::report(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "zdrive: %s\n", message.c_str());
  return 2;
}

}  // namespace zd
