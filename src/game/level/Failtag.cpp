#include "game/level/Failtag.h"

namespace game {

using namespace zd;

void Failtag::start() { Levelfail->setActive(false); }

void Failtag::onTriggerEnter(GameObject& other) {
  if (other.tag == "Player") Levelfail->setActive(true);
}

void Failtag::reflect(ClassBuilder<Failtag>& c) { c.field("Levelfail", &Failtag::Levelfail); }

ZD_REGISTER_COMPONENT(Failtag);

}  // namespace game
