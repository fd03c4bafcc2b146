#include "game/screens/LevelBestBadge.h"

#include "game/screens/MedalLook.h"
#include "game/state/LevelFinish.h"
#include "platform/store/Store.h"

namespace game {

using namespace zd;

void LevelBestBadge::start() {
  auto best = Store::best(level);
  Medal->setActive(best && best->medal > 0);
  if (!best) {
    Figures->text = "NOT FINISHED";
    return;
  }
  MedalDisc->color = MedalLook::colour(best->medal);
  MedalLetter->text = std::string(LevelFinish::medalName(best->medal)).substr(0, 1);
  Figures->text = LevelFinish::timeText(best->millis) + "  " + std::to_string(best->coins) + " COINS";
}

void LevelBestBadge::reflect(ClassBuilder<LevelBestBadge>& c) {
  c.field("level", &LevelBestBadge::level)
      .field("Medal", &LevelBestBadge::Medal)
      .field("MedalDisc", &LevelBestBadge::MedalDisc)
      .field("MedalLetter", &LevelBestBadge::MedalLetter)
      .field("Figures", &LevelBestBadge::Figures);
}

ZD_REGISTER_COMPONENT(LevelBestBadge);

}  // namespace game
