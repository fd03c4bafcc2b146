#include "platform/scene/SceneCatalogue.h"

#include <system_error>

namespace zd {

SceneCatalogue::SceneCatalogue(std::filesystem::path scenesDir) : dir_(std::move(scenesDir)) { refresh(); }

void SceneCatalogue::refresh() {
  names_.clear();
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::string name = entry.path().stem().string();
    if (isValidName(name)) names_.insert(name);
  }
}

// No dot or slash passes, so a valid name cannot lead out of its folder.
bool SceneCatalogue::isValidName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

std::optional<std::filesystem::path> SceneCatalogue::fileOf(std::string_view name) const {
  if (!contains(name)) return std::nullopt;
  return dir_ / (std::string(name) + ".json");
}

}  // namespace zd
