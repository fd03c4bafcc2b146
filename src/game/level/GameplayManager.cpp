#include "game/level/GameplayManager.h"

#include "game/flow/menubtns.h"
#include "platform/scene/SceneManager.h"

namespace game {

using namespace zd;

void GameplayManager::awake() {
  // The level being played, however it was started: the Fail screen's Retry comes back to it.
  menubtns::PlayedLevel = menubtns::levelNumberOf(Scenes::activeName());
  // Always in the order 1, 2, 3; any other choice leaves the three as the scene has them.
  switch (CurrentCharecterSelected) {
    case 1:
      Charecter1->setActive(true);
      Charecter2->setActive(false);
      Charecter3->setActive(false);
      break;
    case 2:
      Charecter1->setActive(false);
      Charecter2->setActive(true);
      Charecter3->setActive(false);
      break;
    case 3:
      Charecter1->setActive(false);
      Charecter2->setActive(false);
      Charecter3->setActive(true);
      break;
    default: break;
  }
}

// Only the objects are reflected; the choice stays out.
void GameplayManager::reflect(ClassBuilder<GameplayManager>& c) {
  c.field("Charecter1", &GameplayManager::Charecter1)
      .field("Charecter2", &GameplayManager::Charecter2)
      .field("Charecter3", &GameplayManager::Charecter3);
}

ZD_REGISTER_COMPONENT(GameplayManager);

}  // namespace game
