/*
 * Registers a component that adds no fields, methods or behaviour.
 */
#include "game/level/Car3colliders.h"

namespace game {

void Car3colliders::reflect(zd::ClassBuilder<Car3colliders>&) {}

ZD_REGISTER_COMPONENT(Car3colliders);

}  // namespace game
