#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace game {

// The level-failed screen's entrance: everything comes in from the left (the retry button
// before the home button).
class failanim : public zd::Component {
 public:
  zd::Ref<zd::GameObject> Title, home, retry, more;

  void start() override;

  static void reflect(zd::ClassBuilder<failanim>& c);
};

}  // namespace game
