#include "platform/text/Strings.h"

#include <set>

#include "platform/core/ContentError.h"
#include "platform/core/DiagnosticText.h"
#include "platform/core/Log.h"
#include "platform/os/ContentPaths.h"
#include "platform/text/Language.h"
#include "platform/text/Utf8.h"

namespace zd {

namespace {

struct Current {
  bool chosen = false;
  std::string language = Language::kFallback;
  StringTable table;
  uint64_t generation = 0;
  std::set<std::string, std::less<>> missing;  // keys already reported
};

Current& current() {
  static Current c;
  if (!c.chosen) {
    c.chosen = true;
    try {
      c.table = StringTable::load(Strings::tableFile(ContentPaths::contentDir(), c.language));
    } catch (const ContentError& e) {
      Diagnostics::error(e.what());
    }
  }
  return c;
}

}  // namespace

std::filesystem::path Strings::tableFile(const std::filesystem::path& contentDir, std::string_view language) {
  return contentDir / "strings" / (std::string(language) + ".json");
}

void Strings::use(const std::filesystem::path& contentDir, const std::string& language) {
  StringTable table = StringTable::load(tableFile(contentDir, language));
  Current& c = current();
  c.table = std::move(table);
  c.language = language;
  c.missing.clear();
  ++c.generation;
}

const std::string& Strings::language() { return current().language; }

bool Strings::has(std::string_view key) { return current().table.find(key) != nullptr; }

const std::string& Strings::text(std::string_view key) {
  Current& c = current();
  if (const std::string* found = c.table.find(key)) return *found;
  auto [it, added] = c.missing.emplace(key);
  if (added) Diagnostics::error("no text for " + DiagnosticText::quoted(key) + " in " + c.language);
  return *it;
}

std::string Strings::format(std::string_view key, const TextFields& fields) { return StringTable::fill(text(key), fields); }

std::vector<char32_t> Strings::shippedCharacters(const std::filesystem::path& contentDir) {
  std::set<char32_t> used;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(contentDir / "strings", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (it->path().extension() != ".json") continue;
    try {
      const StringTable table = StringTable::load(it->path());
      for (auto& [key, text] : table.entries())
        for (char32_t c : Utf8::decode(text)) used.insert(c);
    } catch (const ContentError&) {
      // a broken table is reported where it is used
    }
  }
  return {used.begin(), used.end()};
}

uint64_t Strings::generation() { return current().generation; }

}  // namespace zd
