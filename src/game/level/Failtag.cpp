#include "game/level/Failtag.h"

#include "platform/app/Engine.h"
#include "platform/time/Clock.h"

namespace game {

using namespace zd;

void Failtag::start() { Levelfail->setActive(false); }

void Failtag::onTriggerEnter(GameObject& other) {
  if (other.tag != "Player" || entered_) return;
  entered_ = true;
  schedule("stopLevel", stopDelay);
}

void Failtag::stopLevel() {
  Levelfail->setActive(true);
  Time::setTimeScale(0);
  if (Engine* e = Engine::currentOrNull()) e->runs.end(Run::Outcome::Fail);
  // The pause overlay and its escape key would resume the level under the panel.
  if (PauseOverlay.valid()) PauseOverlay->setActive(false);
}

void Failtag::reflect(ClassBuilder<Failtag>& c) {
  c.field("Levelfail", &Failtag::Levelfail)
      .field("PauseOverlay", &Failtag::PauseOverlay)
      .field("stopDelay", &Failtag::stopDelay)
      .method("stopLevel", &Failtag::stopLevel);
}

ZD_REGISTER_COMPONENT(Failtag);

}  // namespace game
