#include "game/screens/CharacterChoice.h"

#include "game/flow/Loading.h"
#include "game/level/GameplayManager.h"
#include "platform/app/Engine.h"
#include "platform/scene/SceneManager.h"

namespace game {

using namespace zd;

void CharacterChoice::choose(int32_t character, const std::string& nextScene) {
  GameplayManager::CurrentCharecterSelected = character;
  // The choice lives in a static only; the trace is where a headless run can see it.
  Engine::current().trace.emit("character_selected", {{"character", character}});
  Loading::levelName = nextScene;
  Scenes::load("Loading");
}

}  // namespace game
