#include "game/flow/LevelTitles.h"

#include "game/levelgen/LevelTheme.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"

namespace game {

LevelTitle LevelTitles::of(const std::string& scene) {
  LevelTitle found{scene, ""};
  zd::Services* engine = zd::Services::currentOrNull();
  if (!engine) return found;
  // Through the engine's content, not the source tree: an installed game reads its own themes.
  auto theme = LevelTheme::dressing(engine->contentDir() / "themes", scene,
                                    [](const std::string& why) { zd::Diagnostics::error(why + "; no level title from it"); });
  if (theme) found = {theme->title, theme->hint};
  return found;
}

}  // namespace game
