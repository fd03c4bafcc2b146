#include "platform/os/LinkSharer.h"

#include <emscripten.h>

namespace zd {

// clang-format off
// 1: the share sheet was asked for, 2: the clipboard was asked to take it, 0: neither is there.
// Both answer later; a player who closes the sheet has decided not to share.
EM_JS(int, zdrive_share_link, (const char* link), {
  var url = UTF8ToString(link);
  if (navigator.share) {
    navigator.share({ url: url }).catch(function () {});
    return 1;
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(url).catch(function (e) { console.warn('zdrive: the link was not copied: ' + e); });
    return 2;
  }
  return 0;
});
// clang-format on

std::string LinkSharer::pageAddress() { return emscripten_run_script_string("location.origin + location.pathname"); }

LinkSharer::Outcome LinkSharer::share(const std::string& link) {
  switch (zdrive_share_link(link.c_str())) {
    case 1: return Outcome::Shared;
    case 2: return Outcome::Copied;
    default: return Outcome::Failed;
  }
}

}  // namespace zd
