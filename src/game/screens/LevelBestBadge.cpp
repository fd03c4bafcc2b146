#include "game/screens/LevelBestBadge.h"

#include "game/screens/MedalLook.h"
#include "game/state/LevelFinish.h"
#include "platform/store/Store.h"

namespace game {

using namespace zd;

void LevelBestBadge::start() {
  auto best = Store::best(level);
  const int32_t medal = best ? best->medal : 0;
  MedalDisc->color = MedalLook::colour(medal);
  if (medal == 0) MedalDisc->color.a = 0;
  if (medal > 0)
    MedalLetter->show(LevelFinish::medalLetterKey(medal));
  else
    MedalLetter->text.clear();
  if (best)
    Figures->show("levels.best", {{"time", LevelFinish::timeText(best->millis)}, {"coins", std::to_string(best->coins)}});
  else
    Figures->show("levels.not_finished");
}

void LevelBestBadge::reflect(ClassBuilder<LevelBestBadge>& c) {
  c.field("level", &LevelBestBadge::level)
      .field("MedalDisc", &LevelBestBadge::MedalDisc)
      .field("MedalLetter", &LevelBestBadge::MedalLetter)
      .field("Figures", &LevelBestBadge::Figures);
}

ZD_REGISTER_COMPONENT(LevelBestBadge);

}  // namespace game
