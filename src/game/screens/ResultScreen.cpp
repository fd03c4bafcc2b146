#include "game/screens/ResultScreen.h"

#include "game/level/CoinCollection.h"
#include "game/screens/CoinSettlement.h"
#include "game/screens/SlideIn.h"
#include "platform/tween/Tween.h"

namespace game {

using namespace zd;

namespace {

void slideIn(Ref<GameObject>& element, TweenArgs from, float delay) {
  from.delay = delay;
  Tween::moveFrom(*element, SlideIn::offScreen(*element, from));
}

}  // namespace

void ResultScreen::enter(Ref<GameObject>& own, TweenArgs titleFrom, TweenArgs buttonsFrom) {
  slideIn(Title, titleFrom, 0.05f);
  slideIn(home, buttonsFrom, 0.5f);
  slideIn(own, buttonsFrom, 0.25f);
  slideIn(more, buttonsFrom, 0.75f);
  // After the requests, so a missing element above also stops the settlement.
  // No counter since the program started: nothing to settle.
  if (CoinCollection::Instance) Levelcoins = CoinSettlement::settle(CoinCollection::Instance->Count);
}

void ResultScreen::update() {
  CoinSettlement::showLevel(*Coins, Levelcoins);
  CoinSettlement::showTotal(*Totalcoins);
}

}  // namespace game
