#pragma once
#include <string>
#include <string_view>

namespace zd {

// The platform's open-address operation: web addresses only, handed to SDL_OpenURL, which gives
// them to xdg-open as one argument (no shell ever sees them), or to the browser as a new tab.
// Headless runs record the address in the trace.
class AddressOpener {
 public:
  // An http or https address with a host and no spaces or control characters.
  static bool isOpenable(std::string_view address);
  // False when the address is refused (with a diagnostic) or the opener cannot be started.
  static bool open(const std::string& address);
  // While a run is watched, a tap on a house ad it recorded opens nothing: the address is traced.
  static void holdBack(bool held) { heldBack_ = held; }
  static bool heldBack() { return heldBack_; }

 private:
  static inline bool heldBack_ = false;
};

}  // namespace zd
