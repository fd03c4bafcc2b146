/*
 * Registers the button without reflected fields, since `Pressed` is runtime state.
 */
#include "game/level/FixedButton.h"

namespace game {

void FixedButton::reflect(zd::ClassBuilder<FixedButton>&) {}

ZD_REGISTER_COMPONENT(FixedButton);

}  // namespace game
