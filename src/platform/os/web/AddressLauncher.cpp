#include "platform/os/AddressLauncher.h"

#include <emscripten.h>

namespace zd {

// A new tab that cannot reach back into the game's page. The address is passed as a value,
// never spliced into script text.
bool AddressLauncher::launch(const std::string& address) {
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, address.c_str());
  return true;
}

}  // namespace zd
