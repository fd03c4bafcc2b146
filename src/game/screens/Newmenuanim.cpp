#include "game/screens/Newmenuanim.h"

#include <string>

#include "game/screens/MenuSoundCheck.h"
#include "game/screens/SlideIn.h"
#include "platform/store/Store.h"
#include "platform/tween/Tween.h"

namespace game {

using namespace zd;

void Newmenuanim::awake() { MenuSoundCheck::apply(); }

void Newmenuanim::start() {
  if (!Store::hasKey("TotalCoins")) Store::setInt("TotalCoins", 2000);
  Tween::moveFrom(*title, SlideIn::offScreen(*title, {.x = -1500, .delay = 0.05f, .ease = EaseType::spring}));
  Tween::moveFrom(*total, SlideIn::offScreen(*total, {.x = -1500, .delay = 0.125f, .ease = EaseType::spring}));
  Tween::moveFrom(*Play, SlideIn::offScreen(*Play, {.x = -1500, .delay = 0.5f, .ease = EaseType::spring}));
  Tween::moveFrom(*sound, SlideIn::offScreen(*sound, {.x = -1500, .delay = 0.75f, .ease = EaseType::spring}));
  Tween::moveFrom(*more, SlideIn::offScreen(*more, {.x = -1500, .delay = 1.15f, .ease = EaseType::spring}));
  Totalcost = Store::getInt("TotalCoins");
  Totalcoins->text = std::to_string(Totalcost);
}

void Newmenuanim::reflect(ClassBuilder<Newmenuanim>& c) {
  c.field("Play", &Newmenuanim::Play)
      .field("sound", &Newmenuanim::sound)
      .field("more", &Newmenuanim::more)
      .field("total", &Newmenuanim::total)
      .field("title", &Newmenuanim::title)
      .field("Totalcoins", &Newmenuanim::Totalcoins);
}

ZD_REGISTER_COMPONENT(Newmenuanim);

}  // namespace game
