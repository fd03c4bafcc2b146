#pragma once
#include <string>

namespace zd {

// Hands an address AddressOpener has already checked to the system, without waiting for it.
// The desktop starts `program` with the address as its only argument; a browser opens a new tab.
class AddressLauncher {
 public:
  // False with a diagnostic when nothing could be started.
  static bool launch(const std::string& program, const std::string& address);
};

}  // namespace zd
