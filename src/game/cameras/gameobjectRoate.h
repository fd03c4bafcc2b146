#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

// While the pointer is held, tilts its object about the world right axis by the vertical
// pointer movement.
class gameobjectRoate : public zd::Component {
 public:
  void update() override;

 private:
  float speed = 20;  // degrees per unit of "Mouse Y"
};

}  // namespace game
