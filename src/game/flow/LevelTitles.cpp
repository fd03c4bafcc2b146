#include "game/flow/LevelTitles.h"

#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/text/Strings.h"

namespace game {

std::optional<LevelTheme> LevelTitles::theme(const std::string& scene) {
  zd::Services* engine = zd::Services::currentOrNull();
  if (!engine) return std::nullopt;
  // Through the engine's content, not the source tree: an installed game reads its own themes.
  return LevelTheme::dressing(engine->contentDir() / "themes", scene,
                              [](const std::string& why) { zd::Diagnostics::error(why + "; no level title from it"); });
}

LevelTitle LevelTitles::of(const std::string& scene) {
  auto found = theme(scene);
  if (!found) return {scene, ""};
  return {zd::Strings::text(found->title), zd::Strings::text(found->hint)};
}

}  // namespace game
