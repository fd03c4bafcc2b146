#include "game/screens/GhostSwitch.h"

namespace game {

ZD_REGISTER_COMPONENT(GhostSwitch);

}  // namespace game
