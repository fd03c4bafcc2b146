#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/TextFields.h"

namespace zd {

// One language's texts: a flat JSON object of key → text, where a text may be a pattern with
// named fields in braces ("Total: {coins}"). Numbers and names reach the player only through
// such fields, so a translation can put them where its grammar wants them.
class StringTable {
 public:
  // Throws ContentError naming the file and what is wrong (not an object, a value not a string).
  static StringTable load(const std::filesystem::path& file);
  static StringTable parse(const std::string& json, const std::string& fileName);

  const std::string* find(std::string_view key) const;
  const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }

  // The field names a pattern takes, sorted, each once.
  static std::vector<std::string> fieldsOf(std::string_view pattern);
  // The pattern with every {name} replaced by its value; a field without a value stays as written.
  static std::string fill(std::string_view pattern, const TextFields& fields);

 private:
  std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace zd
