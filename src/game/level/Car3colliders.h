#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

// A zone component of the game that does nothing: its first-frame and per-frame steps are empty.
class Car3colliders : public zd::Component {
 public:
  static void reflect(zd::ClassBuilder<Car3colliders>& c);
};

}  // namespace game
