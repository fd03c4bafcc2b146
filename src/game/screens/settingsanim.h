#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace game {

// The settings screen's entrance: each element bounces in from the left in turn.
class settingsanim : public zd::Component {
 public:
  zd::Ref<zd::GameObject> Title, home, soundon, more;

  void start() override;

  static void reflect(zd::ClassBuilder<settingsanim>& c);
};

}  // namespace game
