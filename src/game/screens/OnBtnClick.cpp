/*
 * A click compares the object's name with three fixed names and passes the matching number to
 * CharacterChoice, with "ControlSelection" as the next scene for all three; under any other name
 * the click does nothing.
 */
#include "game/screens/OnBtnClick.h"

#include "game/screens/CharacterChoice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game {

using namespace zd;

void OnBtnClick::onPointerClick(const PointerEvent&) {
  if (gameObject().name == "Truck1") CharacterChoice::choose(1, "ControlSelection");
  if (gameObject().name == "Truck2") {
    Log::write("charecter2");
    CharacterChoice::choose(2, "ControlSelection");
  }
  if (gameObject().name == "Truck3") {
    Log::write("charecter3");
    CharacterChoice::choose(3, "ControlSelection");
  }
}

ZD_REGISTER_COMPONENT(OnBtnClick);

}  // namespace game
