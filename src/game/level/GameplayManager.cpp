#include "game/level/GameplayManager.h"

namespace game {

ZD_REGISTER_COMPONENT(GameplayManager);

}  // namespace game
