#include "game/screens/ResultBests.h"

#include "game/screens/MedalLook.h"
#include "game/state/LevelFinish.h"

namespace game {

using namespace zd;

void ResultBests::start() {
  const auto& result = LevelFinish::latest();
  if (!result) {
    gameObject().setActive(false);
    return;
  }
  const LevelBest& finish = result->finish;
  const int32_t bestMillis = result->before ? std::min(result->before->millis, finish.millis) : finish.millis;
  Figures->text = "TIME " + LevelFinish::timeText(finish.millis) + "   BEST " + LevelFinish::timeText(bestMillis);
  NewBest->setActive(result->newBest);
  Medal->setActive(finish.medal > 0);
  MedalDisc->color = MedalLook::colour(finish.medal);
  MedalText->text = std::string(LevelFinish::medalName(finish.medal)) + " MEDAL";
}

void ResultBests::reflect(ClassBuilder<ResultBests>& c) {
  c.field("NewBest", &ResultBests::NewBest)
      .field("Medal", &ResultBests::Medal)
      .field("MedalDisc", &ResultBests::MedalDisc)
      .field("MedalText", &ResultBests::MedalText)
      .field("Figures", &ResultBests::Figures);
}

ZD_REGISTER_COMPONENT(ResultBests);

}  // namespace game
