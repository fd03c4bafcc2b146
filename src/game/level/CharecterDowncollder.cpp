/*
 * Sends its object back to a spawn point on a trigger contact.
 */
#include "game/level/CharecterDowncollder.h"

namespace game {

using namespace zd;

void CharecterDowncollder::onTriggerEnter(GameObject& other) {
  // Only the position is written, so turning the spawn point changes nothing.
  if (other.tag == "Cube") transform().setPosition(spawnpoint->transform().position());
}

void CharecterDowncollder::reflect(ClassBuilder<CharecterDowncollder>& c) {
  c.field("spawnpoint", &CharecterDowncollder::spawnpoint);
}

ZD_REGISTER_COMPONENT(CharecterDowncollder);

}  // namespace game
