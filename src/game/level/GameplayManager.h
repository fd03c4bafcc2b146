#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// The level's character switch: on wake, shows the one of the three characters that was
// chosen in the menu, and notes the level as the one being played.
class GameplayManager : public zd::Component {
 public:
  static inline int32_t TotalCharacters = 3;
  static inline int32_t CurrentCharecterSelected = 1;

  zd::Ref<zd::GameObject> Charecter1;
  zd::Ref<zd::GameObject> Charecter2;
  zd::Ref<zd::GameObject> Charecter3;

  void awake() override;

  static void reflect(zd::ClassBuilder<GameplayManager>& c);

 private:
  static inline zd::Ref<GameplayManager> _instance;  // declared by the game; nothing uses it
};

}  // namespace game
