#include "platform/os/AddressOpener.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"

extern char** environ;

namespace zd {

namespace {
std::string& opener() {
  static std::string p = "xdg-open";
  return p;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Quoted with control characters escaped, so the diagnostic stays on one line.
std::string jsonQuoted(const std::string& s) {
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

bool AddressOpener::isOpenable(std::string_view address) {
  std::string_view rest;
  if (startsWithNoCase(address, "https://"))
    rest = address.substr(8);
  else if (startsWithNoCase(address, "http://"))
    rest = address.substr(7);
  else
    return false;
  for (char c : address)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  size_t hostEnd = rest.find_first_of("/?#");
  std::string_view host = rest.substr(0, hostEnd);
  if (auto at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
  return !host.empty() && host[0] != ':';
}

void AddressOpener::setProgram(std::string program) { opener() = std::move(program); }
const std::string& AddressOpener::program() { return opener(); }

bool AddressOpener::open(const std::string& address) {
  if (!isOpenable(address)) {
    Diagnostics::error("refusing to open " + jsonQuoted(address) + ": only http and https addresses are opened");
    return false;
  }
  if (Engine* e = Engine::currentOrNull(); e && e->headless()) {
    e->trace.emit("open_address", {{"url", address}});
    return true;
  }
  return spawn(opener(), address) > 0;
}

pid_t AddressOpener::spawn(const std::string& program, const std::string& address) {
  std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(address.c_str()), nullptr};
  // The opener's chatter must not land in the game's log on stdout.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Diagnostics::error("cannot start " + jsonQuoted(program) + " to open an address: " + std::strerror(rc));
    return -1;
  }
  // Reaped off the game thread: the game never waits for the browser.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return pid;
}

}  // namespace zd
