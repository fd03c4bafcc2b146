#include "game/screens/MedalLook.h"

namespace game {

zd::Color MedalLook::colour(int32_t medal) {
  switch (medal) {
    case 1: return {0.8f, 0.5f, 0.25f, 1};
    case 2: return {0.78f, 0.8f, 0.84f, 1};
    case 3: return {1, 0.8f, 0.15f, 1};
    default: return {0.4f, 0.4f, 0.45f, 1};
  }
}

}  // namespace game
