/*
 * Shows car 2's boarding button when a character enters this zone and hides it on leaving, through
 * the shared CarsActivate::instance, which must exist by then.
 */
#include "game/level/car2colliders.h"

#include "game/level/CarsActivate.h"
#include "platform/core/GameObject.h"

namespace game {

using namespace zd;

bool car2colliders::serves(const GameObject& other) const {
  // These spellings must match the tags the level generator writes.
  bool character = other.tag == "Charecter1" || other.tag == "Charecter2" || other.tag == "Charecter3";
  return character && gameObject().tag == "Car2";
}

void car2colliders::onTriggerEnter(GameObject& other) {
  if (serves(other)) CarsActivate::instance->Selectcar2->setActive(true);
}

void car2colliders::onTriggerExit(GameObject& other) {
  if (serves(other)) CarsActivate::instance->Selectcar2->setActive(false);
}

void car2colliders::reflect(ClassBuilder<car2colliders>&) {}

ZD_REGISTER_COMPONENT(car2colliders);

}  // namespace game
