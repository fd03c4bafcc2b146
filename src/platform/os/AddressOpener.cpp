#include "platform/os/AddressOpener.h"

#include <cctype>

#include "platform/core/DiagnosticText.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/os/AddressLauncher.h"

namespace zd {

namespace {
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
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

bool AddressOpener::open(const std::string& address) {
  if (!isOpenable(address)) {
    Diagnostics::error("refusing to open " + DiagnosticText::quoted(address, DiagnosticText::kPathBytes) +
                       ": only http and https addresses are opened");
    return false;
  }
  if (Services* s = Services::currentOrNull(); s && (s->headless() || heldBack_)) {
    s->emit("open_address", {{"url", address}});
    return true;
  }
  return AddressLauncher::launch(address);
}

}  // namespace zd
