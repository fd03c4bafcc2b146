#include "game/screens/completedanim.h"

#include "game/level/CoinCollection.h"
#include "game/screens/CoinSettlement.h"
#include "game/screens/SlideIn.h"
#include "platform/tween/Tween.h"

namespace game {

using namespace zd;

void completedanim::start() {
  Tween::moveFrom(*Title, SlideIn::offScreen(*Title, {.y = 1500, .delay = 0.05f, .ease = EaseType::easeInBounce}));
  Tween::moveFrom(*home, SlideIn::offScreen(*home, {.y = -5500, .delay = 0.5f, .ease = EaseType::easeInBounce}));
  Tween::moveFrom(*Next, SlideIn::offScreen(*Next, {.y = -5500, .delay = 0.25f, .ease = EaseType::easeInBounce}));
  Tween::moveFrom(*more, SlideIn::offScreen(*more, {.y = -5500, .delay = 0.75f, .ease = EaseType::easeInBounce}));
  // In the same call as the requests, so a missing element above also stops the settlement.
  // No counter since the program started: nothing to settle.
  if (CoinCollection::Instance) Levelcoins = CoinSettlement::settle(CoinCollection::Instance->Count);
}

void completedanim::update() {
  Coins->text = CoinSettlement::levelLabel(Levelcoins);
  Totalcoins->text = CoinSettlement::totalLabel();
}

void completedanim::reflect(ClassBuilder<completedanim>& c) {
  c.field("Title", &completedanim::Title)
      .field("home", &completedanim::home)
      .field("Next", &completedanim::Next)
      .field("more", &completedanim::more)
      .field("Coins", &completedanim::Coins)
      .field("Totalcoins", &completedanim::Totalcoins);
}

ZD_REGISTER_COMPONENT(completedanim);

}  // namespace game
