#include "platform/store/SaveFolder.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace zd {

namespace fs = std::filesystem;

namespace {
constexpr const char* kApp = "zdrive";

std::optional<std::string> variable(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

bool usable(const std::optional<std::string>& dir) { return dir && !dir->empty(); }
bool absolute(const std::optional<std::string>& dir) { return usable(dir) && (*dir)[0] == '/'; }
}  // namespace

SaveFolder::Environment SaveFolder::environment() {
  Environment env{variable("XDG_DATA_HOME"), variable("HOME"), std::nullopt};
  if (!usable(env.home))
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) env.accountHome = user->pw_dir;
  return env;
}

fs::path SaveFolder::locate(const Environment& env) {
  if (absolute(env.xdgDataHome)) return fs::path(*env.xdgDataHome) / kApp;
  const std::optional<std::string>& home = usable(env.home) ? env.home : env.accountHome;
  if (usable(home)) return fs::path(*home) / ".local" / "share" / kApp;
  return fs::path("zdrive-data");
}

fs::path SaveFolder::make() {
  const Environment env = environment();
  const fs::path folder = locate(env);
  // SDL reads the same two variables, but takes a relative XDG_DATA_HOME as it stands and has
  // no answer without HOME; there the folder is made here, the way SDL would make it.
  const bool sdlAgrees = absolute(env.xdgDataHome) || (!env.xdgDataHome && usable(env.home));
  if (sdlAgrees) {
    if (char* made = SDL_GetPrefPath("", kApp)) {
      std::string path = made;
      SDL_free(made);
      while (path.size() > 1 && path.back() == '/') path.pop_back();
      return path;
    }
    return folder;
  }
  std::error_code ec;
  if (fs::create_directories(folder, ec)) fs::permissions(folder, fs::perms::owner_all, ec);
  return folder;
}

}  // namespace zd
