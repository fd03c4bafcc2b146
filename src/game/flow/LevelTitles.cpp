#include "game/flow/LevelTitles.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"

namespace game {

namespace fs = std::filesystem;

LevelTitle LevelTitles::of(const std::string& scene) {
  LevelTitle found{scene, ""};
  zd::Engine* engine = zd::Engine::currentOrNull();
  if (!engine) return found;
  const fs::path dir = engine->config().contentDir / "themes";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return found;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    nlohmann::json theme = nlohmann::json::parse(in, nullptr, false);
    if (theme.is_discarded() || !theme.is_object()) {
      zd::Diagnostics::error(entry.path().string() + ": not a JSON object; its level title is not shown");
      continue;
    }
    const bool named = (theme.contains("level") && theme["level"] == scene) || entry.path().stem() == scene;
    if (!named) continue;
    if (theme.contains("title") && theme["title"].is_string()) found.title = theme["title"].get<std::string>();
    if (theme.contains("hint") && theme["hint"].is_string()) found.hint = theme["hint"].get<std::string>();
    break;
  }
  return found;
}

}  // namespace game
