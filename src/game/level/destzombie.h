#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

// Removes its own object when it collides with an object tagged "Enemy".
class destzombie : public zd::Component {
 public:
  void onCollisionEnter(const zd::Collision& collision) override;

  static void reflect(zd::ClassBuilder<destzombie>& c);
};

}  // namespace game
