#include "game/screens/VibrationSwitch.h"

namespace game {

ZD_REGISTER_COMPONENT(VibrationSwitch);

}  // namespace game
