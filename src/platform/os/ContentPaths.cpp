/*
 * Finds the content and audio folders once and keeps the answer. The first contentDir() or
 * audioDir() call runs locate() through found(), so a later change of ZDRIVE_CONTENT has no
 * effect.
 */
#include "platform/os/ContentPaths.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <cstdlib>

namespace zd {

namespace fs = std::filesystem;

namespace {

bool holdsContent(const fs::path& dir) {
  // With an error code, an unreadable path counts as no content instead of throwing.
  std::error_code ec;
  return fs::is_directory(dir / "scenes", ec);
}

fs::path programDir() {
  char* base = SDL_GetBasePath();  // the program's folder, wherever it was moved or installed
  fs::path dir = base ? fs::path(base) : fs::path();
  SDL_free(base);
  return dir;
}

const ContentPaths::Found& found() {
  static const ContentPaths::Found f =
      ContentPaths::locate(programDir(), std::getenv("ZDRIVE_CONTENT"), ZDRIVE_CONTENT_DIR, ZDRIVE_AUDIO_DIR);
  return f;
}

}  // namespace

ContentPaths::Found ContentPaths::locate(const fs::path& program, const char* env, const fs::path& sourceContent,
                                         const fs::path& buildAudio) {
  if (!program.empty()) {
    // A program in /opt/bin looks in /opt/share/zdrive.
    fs::path installed = (program / ".." / "share" / "zdrive").lexically_normal();
    if (holdsContent(installed)) return {installed, installed / "audio"};
  }
  // An empty variable counts as unset; a set one is taken without a check for scenes.
  if (env && *env) return {env, fs::path(env) / "audio"};
  return {sourceContent, buildAudio};
}

fs::path ContentPaths::contentDir() { return found().content; }
fs::path ContentPaths::audioDir() { return found().audio; }

}  // namespace zd
