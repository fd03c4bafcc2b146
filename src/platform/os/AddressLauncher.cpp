#include "platform/os/AddressLauncher.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <thread>

#include "platform/core/Log.h"

namespace zd {

namespace {
constexpr const char* kOpener = "xdg-open";  // the one SDL_OpenURL starts on Linux

// SDL reports success even when the opener is not there (only its own helper process is
// waited for), so the player's machine is asked first.
bool onPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path && path[0] ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    size_t end = dirs.find(':');
    std::string dir(dirs.substr(0, end));
    std::string file = (dir.empty() ? std::string(".") : dir) + "/" + std::string(program);
    if (access(file.c_str(), X_OK) == 0) return true;
    if (end == std::string_view::npos) return false;
    dirs.remove_prefix(end + 1);
  }
}
}  // namespace

bool AddressLauncher::launch(const std::string& address) {
  if (!onPath(kOpener)) {
    Diagnostics::error(std::string("cannot open an address: no ") + kOpener + " on PATH");
    return false;
  }
  // Off the game thread: SDL forks and waits there, and the game never waits for the browser.
  std::thread([address] {
    if (SDL_OpenURL(address.c_str()) != 0) Diagnostics::error(std::string("cannot open an address: ") + SDL_GetError());
  }).detach();
  return true;
}

}  // namespace zd
