#pragma once
#include <string>

namespace zd {

// Hands a link to the player to send on: in the browser the phone's share sheet where there
// is one, else the clipboard; on the desktop the clipboard. Headless runs record it in the
// trace (`share_link`).
class LinkSharer {
 public:
  enum class Outcome { Shared, Copied, Failed };

  // The browser build's page as the game is shipped with it (settings "webGameAddress").
  static void setPageAddress(std::string address) { pageAddress_ = std::move(address); }
  // The page a shared link opens: in the browser the page itself (no query, no fragment),
  // elsewhere the shipped address; empty when there is none.
  static std::string pageAddress();
  static Outcome share(const std::string& link);

 private:
  static inline std::string pageAddress_;
};

}  // namespace zd
