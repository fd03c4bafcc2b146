#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/StringTable.h"
#include "platform/text/TextFields.h"

namespace zd {

// The texts of the language in use, for every label and message the player reads. Until a
// language is chosen, English from the content folder.
class Strings {
 public:
  // Reads content/strings/LANGUAGE.json; throws ContentError when it is missing or malformed.
  static void use(const std::filesystem::path& contentDir, const std::string& language);
  static const std::string& language();
  static bool has(std::string_view key);
  // The text of `key`; a key the table lacks shows as itself (and says so once on stderr).
  static const std::string& text(std::string_view key);
  // The pattern of `key` with its fields filled in.
  static std::string format(std::string_view key, const TextFields& fields);
  // Changes each time another table comes into use: labels showing a key read it again.
  static uint64_t generation();

  static std::filesystem::path tableFile(const std::filesystem::path& contentDir, std::string_view language);
  // Every character the texts of every table in contentDir/strings/ use, sorted, each once;
  // none when the tables cannot be read.
  static std::vector<char32_t> shippedCharacters(const std::filesystem::path& contentDir);
};

}  // namespace zd
