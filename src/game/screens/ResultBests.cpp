#include "game/screens/ResultBests.h"

#include <algorithm>

#include "game/screens/MedalLook.h"
#include "game/state/LevelFinish.h"

namespace game {

using namespace zd;

void ResultBests::start() {
  const auto& result = LevelFinish::latest();
  if (!result) {
    Panel->color.a = 0;
    MedalDisc->color.a = 0;
    for (Text* label : {&*NewBest, &*MedalText, &*Time, &*Best}) label->text.clear();
    return;
  }
  const LevelBest& finish = result->finish;
  const int32_t bestMillis = result->before ? std::min(result->before->millis, finish.millis) : finish.millis;
  if (result->newBest)
    NewBest->show("win.new_best");
  else
    NewBest->text.clear();
  MedalDisc->color = MedalLook::colour(finish.medal);
  MedalText->show(finish.medal > 0 ? LevelFinish::medalKey(finish.medal) : "medal.none");
  Time->show("win.time", {{"time", LevelFinish::timeText(finish.millis)}});
  Best->show("win.best", {{"time", LevelFinish::timeText(bestMillis)}});
}

void ResultBests::reflect(ClassBuilder<ResultBests>& c) {
  c.field("Panel", &ResultBests::Panel)
      .field("MedalDisc", &ResultBests::MedalDisc)
      .field("NewBest", &ResultBests::NewBest)
      .field("MedalText", &ResultBests::MedalText)
      .field("Time", &ResultBests::Time)
      .field("Best", &ResultBests::Best);
}

ZD_REGISTER_COMPONENT(ResultBests);

}  // namespace game
