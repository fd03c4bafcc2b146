#include "platform/os/LinkSharer.h"

#include <SDL.h>

#include "platform/core/Services.h"

namespace zd {

std::string LinkSharer::pageAddress() { return pageAddress_; }

LinkSharer::Outcome LinkSharer::share(const std::string& link) {
  if (Services* s = Services::currentOrNull(); s && s->headless()) {
    s->emit("share_link", {{"url", link}});
    return Outcome::Copied;
  }
  return SDL_SetClipboardText(link.c_str()) == 0 ? Outcome::Copied : Outcome::Failed;
}

}  // namespace zd
