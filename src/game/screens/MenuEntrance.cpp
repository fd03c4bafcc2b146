#include "game/screens/MenuEntrance.h"

#include <string>

#include "game/screens/MenuSoundCheck.h"
#include "game/screens/SlideIn.h"
#include "platform/store/Store.h"
#include "platform/tween/Tween.h"

namespace game {

using namespace zd;

void MenuEntrance::awake() { MenuSoundCheck::apply(); }

void MenuEntrance::start() {
  if (!Store::hasKey("TotalCoins")) Store::setInt("TotalCoins", 2000);
  beforeEntrance();
  Ref<GameObject>* elements[] = {&title, &total, &Play, &sound, &more};
  for (size_t i = 0; i < delays_.size(); ++i) {
    GameObject& element = **elements[i];
    Tween::moveFrom(element, SlideIn::offScreen(element, {.x = -1500, .delay = delays_[i], .ease = EaseType::spring}));
  }
  Totalcost = Store::getInt("TotalCoins");
  Totalcoins->text = std::to_string(Totalcost);
}

}  // namespace game
