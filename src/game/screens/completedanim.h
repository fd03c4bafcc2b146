#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace game {

// The level-won screen's entrance: the title drops in from above, the buttons rise from below
// (the next-level button before the home button).
class completedanim : public zd::Component {
 public:
  zd::Ref<zd::GameObject> Title, home, Next, more;

  void start() override;

  static void reflect(zd::ClassBuilder<completedanim>& c);
};

}  // namespace game
