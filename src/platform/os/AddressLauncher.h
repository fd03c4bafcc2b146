#pragma once
#include <string>

namespace zd {

// Hands an address AddressOpener has already checked to the system, without waiting for it.
// The desktop gives it to SDL_OpenURL (xdg-open from PATH, the address its only argument) on a
// thread of its own, as that call waits for the opener to start; a browser opens a new tab.
class AddressLauncher {
 public:
  // False with a diagnostic when there is nothing to start.
  static bool launch(const std::string& address);
};

}  // namespace zd
