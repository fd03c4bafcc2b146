#pragma once
#include <string>

namespace zd {

// A run that cannot start: its one line on stderr ("zdrive: <message>"); a browser also shows it
// on the page. Returns the exit code, 2.
class StartFailure {
 public:
  static int report(const std::string& message);
};

}  // namespace zd
