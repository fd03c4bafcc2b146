#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

// The level's manager. Here only its process-wide values: the character chosen on the
// selection screens, read when a level wakes.
class GameplayManager : public zd::Component {
 public:
  static inline int32_t CurrentCharecterSelected = 1;
  static inline int32_t TotalCharacters = 3;
};

}  // namespace game
