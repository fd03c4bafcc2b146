#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// After all frame updates, holds its camera `distance` behind the player on the world's +Z
// side (whatever the player's heading), eases its height and looks at the player.
class SmooothCameraold : public zd::Component {
 public:
  float distance = 10;
  float height = 5;
  float heightDamping = 2;
  float rotationDamping = 3;

  void start() override;
  void lateUpdate() override;

  static void reflect(zd::ClassBuilder<SmooothCameraold>& c);

 private:
  zd::Ref<zd::GameObject> target;
};

}  // namespace game
