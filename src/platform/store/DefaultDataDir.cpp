/*
 * Picks the data folder: an absolute XDG_DATA_HOME first, then the home folder, else zdrive-data
 * relative to the working directory.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/store/ProgressStore.h"

namespace zd {

namespace fs = std::filesystem;

fs::path defaultDataDir() {
  // The XDG base directory rules ignore relative paths.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / "zdrive";
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset; the user database is asked instead and may have no entry.
  if (!home || !home[0]) {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (home && home[0]) return fs::path(home) / ".local" / "share" / "zdrive";
  return fs::path("zdrive-data");
}

}  // namespace zd
