#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// The help overlay at the start of a level: shown, with the game paused, only when the
// stored "CurrentLevel" is 1.
class helpnew : public zd::Component {
 public:
  zd::Ref<zd::GameObject> help;

  void start() override;
  void Help();  // the overlay's button: resume and hide

  static void reflect(zd::ClassBuilder<helpnew>& c);
};

}  // namespace game
