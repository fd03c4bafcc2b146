#include "game/screens/failanim.h"

#include "game/level/CoinCollection.h"
#include "game/screens/CoinSettlement.h"
#include "game/screens/SlideIn.h"
#include "platform/tween/Tween.h"

namespace game {

using namespace zd;

void failanim::start() {
  Tween::moveFrom(*Title, SlideIn::offScreen(*Title, {.x = -1500, .delay = 0.05f, .ease = EaseType::easeInCirc}));
  Tween::moveFrom(*home, SlideIn::offScreen(*home, {.x = -1500, .delay = 0.5f, .ease = EaseType::easeInCirc}));
  Tween::moveFrom(*retry, SlideIn::offScreen(*retry, {.x = -1500, .delay = 0.25f, .ease = EaseType::easeInCirc}));
  Tween::moveFrom(*more, SlideIn::offScreen(*more, {.x = -1500, .delay = 0.75f, .ease = EaseType::easeInCirc}));
  // In the same call as the requests, so a missing element above also stops the settlement.
  // No counter since the program started: nothing to settle.
  if (CoinCollection::Instance) Levelcoins = CoinSettlement::settle(CoinCollection::Instance->Count);
}

void failanim::update() {
  Coins->text = CoinSettlement::levelLabel(Levelcoins);
  Totalcoins->text = CoinSettlement::totalLabel();
}

void failanim::reflect(ClassBuilder<failanim>& c) {
  c.field("Title", &failanim::Title)
      .field("home", &failanim::home)
      .field("retry", &failanim::retry)
      .field("more", &failanim::more)
      .field("Coins", &failanim::Coins)
      .field("Totalcoins", &failanim::Totalcoins);
}

ZD_REGISTER_COMPONENT(failanim);

}  // namespace game
