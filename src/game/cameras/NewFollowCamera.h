#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// Each physics step, eases its camera towards the player's position minus the offset it
// had on its first frame (its start mirrored through the player) and looks at the player.
class NewFollowCamera : public zd::Component {
 public:
  float speed = 0;
  zd::Vec3 offset{0, 0, 0};

  void start() override;
  void fixedUpdate() override;

  static void reflect(zd::ClassBuilder<NewFollowCamera>& c);

 private:
  zd::Ref<zd::GameObject> target;
};

}  // namespace game
