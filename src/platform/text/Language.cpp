#include "platform/text/Language.h"

#include <algorithm>
#include <cctype>

namespace zd {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

const std::vector<std::string>& Language::known() {
  static const std::vector<std::string> codes{"en", "es", "pt-BR", "fr", "de", "it", "ru", "tr", "pl", "id"};
  return codes;
}

bool Language::isKnown(std::string_view code) { return std::find(known().begin(), known().end(), code) != known().end(); }

std::string Language::match(std::string_view locale) {
  // POSIX names carry a code set and a modifier ("pt_BR.UTF-8@euro"); BCP 47 uses '-'.
  locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
  std::string wanted = lower(locale);
  std::replace(wanted.begin(), wanted.end(), '_', '-');
  if (wanted.empty()) return "";
  for (auto& code : known())
    if (lower(code) == wanted) return code;
  std::string primary = wanted.substr(0, wanted.find('-'));
  if (primary == "in") primary = "id";  // Indonesian's former code, still sent by old Android
  for (auto& code : known())
    if (lower(code).substr(0, lower(code).find('-')) == primary) return code;
  return "";
}

std::string Language::choose(const std::vector<std::string>& locales) {
  for (auto& l : locales)
    if (std::string code = match(l); !code.empty()) return code;
  return kFallback;
}

std::string Language::next(std::string_view code) {
  auto it = std::find(known().begin(), known().end(), code);
  if (it == known().end() || ++it == known().end()) return known().front();
  return *it;
}

}  // namespace zd
