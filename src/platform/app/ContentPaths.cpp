/*
 * Chooses the content directory on each call; an empty ZDRIVE_CONTENT counts as unset.
 */
#include "platform/app/ContentPaths.h"

#include <cstdlib>

namespace zd {

std::filesystem::path ContentPaths::contentDir() {
  if (const char* env = std::getenv("ZDRIVE_CONTENT"); env && *env) return env;
  return ZDRIVE_CONTENT_DIR;
}

}  // namespace zd
