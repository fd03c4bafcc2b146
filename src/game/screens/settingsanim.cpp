/*
 * Slides four settings elements in from the left when the component starts, each from a position
 * SlideIn::offScreen works out from the element and the requested x.
 */
#include "game/screens/settingsanim.h"

#include "game/screens/SlideIn.h"
#include "platform/tween/Tween.h"

namespace game {

using namespace zd;

void settingsanim::start() {
  // The delays climb in steps of 0.4 s, from 0.5 to 1.7, so the elements start one after another.
  Tween::moveFrom(*Title, SlideIn::offScreen(*Title, {.x = -1500, .delay = 0.5f, .ease = EaseType::easeInOutBounce}));
  Tween::moveFrom(*home, SlideIn::offScreen(*home, {.x = -1500, .delay = 0.9f, .ease = EaseType::easeInOutBounce}));
  Tween::moveFrom(*soundon, SlideIn::offScreen(*soundon, {.x = -1500, .delay = 1.3f, .ease = EaseType::easeInOutBounce}));
  Tween::moveFrom(*more, SlideIn::offScreen(*more, {.x = -1500, .delay = 1.7f, .ease = EaseType::easeInOutBounce}));
}

void settingsanim::reflect(ClassBuilder<settingsanim>& c) {
  c.field("Title", &settingsanim::Title)
      .field("home", &settingsanim::home)
      .field("soundon", &settingsanim::soundon)
      .field("more", &settingsanim::more);
}

ZD_REGISTER_COMPONENT(settingsanim);

}  // namespace game
