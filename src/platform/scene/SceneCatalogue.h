#pragma once
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace zd {

// The scenes of the installed game: one JSON file per scene name in the content folder.
// A name is only ever looked up in this list, never turned into a path on its own.
class SceneCatalogue {
 public:
  explicit SceneCatalogue(std::filesystem::path scenesDir);

  // Reads the folder again: the browser build's levels arrive while the menu is up.
  void refresh();

  bool contains(std::string_view name) const { return names_.count(std::string(name)) > 0; }
  std::optional<std::filesystem::path> fileOf(std::string_view name) const;
  const std::set<std::string>& names() const { return names_; }
  const std::filesystem::path& dir() const { return dir_; }

  static bool isValidName(std::string_view name);

 private:
  std::filesystem::path dir_;
  std::set<std::string> names_;
};

}  // namespace zd
