#include "game/ads/plusbtnaction.h"

#include "platform/time/Clock.h"

namespace game {

using namespace zd;

void plusbtnaction::Plusbtn() {
  Time::setTimeScale(0);
  pluspopup->setActive(true);
}

// Leaving the popup by OK is leaving it as by its X: the level goes on, not frozen unseen.
void plusbtnaction::Ok() { Close(); }

void plusbtnaction::Close() {
  Time::setTimeScale(1);
  pluspopup->setActive(false);
}

void plusbtnaction::reflect(ClassBuilder<plusbtnaction>& c) {
  c.field("pluspopup", &plusbtnaction::pluspopup)
      .method("Plusbtn", &plusbtnaction::Plusbtn)
      .method("Ok", &plusbtnaction::Ok)
      .method("Close", &plusbtnaction::Close);
}

ZD_REGISTER_COMPONENT(plusbtnaction);

}  // namespace game
