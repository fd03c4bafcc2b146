#include "game/screens/menuanim.h"

#include <string>

#include "game/screens/MenuSoundCheck.h"
#include "game/screens/SlideIn.h"
#include "platform/store/Store.h"
#include "platform/tween/Tween.h"

namespace game {

using namespace zd;

void menuanim::awake() { MenuSoundCheck::apply(); }

void menuanim::start() {
  if (!Store::hasKey("TotalCoins")) Store::setInt("TotalCoins", 2000);
  Tween::scaleFrom(*shadebg, {.x = 0, .y = 0, .time = 0.2f, .delay = 5, .ease = EaseType::spring});
  Tween::moveFrom(*title, SlideIn::offScreen(*title, {.x = -1500, .delay = 4.85f, .ease = EaseType::spring}));
  Tween::moveFrom(*total, SlideIn::offScreen(*total, {.x = -1500, .delay = 5, .ease = EaseType::spring}));
  Tween::moveFrom(*Play, SlideIn::offScreen(*Play, {.x = -1500, .delay = 5.25f, .ease = EaseType::spring}));
  Tween::moveFrom(*sound, SlideIn::offScreen(*sound, {.x = -1500, .delay = 5.5f, .ease = EaseType::spring}));
  Tween::moveFrom(*more, SlideIn::offScreen(*more, {.x = -1500, .delay = 5.5f, .ease = EaseType::spring}));
  Totalcost = Store::getInt("TotalCoins");
  Totalcoins->text = std::to_string(Totalcost);
}

void menuanim::reflect(ClassBuilder<menuanim>& c) {
  c.field("Play", &menuanim::Play)
      .field("sound", &menuanim::sound)
      .field("more", &menuanim::more)
      .field("total", &menuanim::total)
      .field("title", &menuanim::title)
      .field("shadebg", &menuanim::shadebg)
      .field("Totalcoins", &menuanim::Totalcoins);
}

ZD_REGISTER_COMPONENT(menuanim);

}  // namespace game
