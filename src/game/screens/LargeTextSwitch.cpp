#include "game/screens/LargeTextSwitch.h"

namespace game {

ZD_REGISTER_COMPONENT(LargeTextSwitch);

}  // namespace game
