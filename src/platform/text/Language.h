#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zd {

// The languages the game ships (content/strings/CODE.json each), and which of them suits a
// locale the system or the browser names.
class Language {
 public:
  static constexpr const char* kFallback = "en";
  // Every shipped code, in the order the settings switch cycles through them.
  static const std::vector<std::string>& known();
  static bool isKnown(std::string_view code);
  // The shipped language for a locale: "de_AT.UTF-8" → "de", "es-MX" → "es", "pt" → "pt-BR";
  // "" when none fits.
  static std::string match(std::string_view locale);
  // The first of the locales (most preferred first) that a shipped language fits, else English.
  static std::string choose(const std::vector<std::string>& locales);
  // The one after `code` in known(), wrapping round.
  static std::string next(std::string_view code);
};

}  // namespace zd
