#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// The straight mover `MoveObject` (its file name keeps it apart from the path follower
// `moveobject` on file systems that ignore case): moves its object towards `target` at
// `speed` units per second, without turning.
class MoveObject : public zd::Component {
 public:
  zd::Ref<zd::GameObject> target;
  float speed = 0;

  void update() override;

  static void reflect(zd::ClassBuilder<MoveObject>& c);
};

}  // namespace game
