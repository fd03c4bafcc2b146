#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

// Turns its object about its own x axis by `speed` degrees a frame, and comes to rest
// 15.5 seconds after it began.
class rotatecamera : public zd::Component {
 public:
  float speed = 0;

  void update() override;

  static void reflect(zd::ClassBuilder<rotatecamera>& c);

 private:
  void Calltostop();
};

}  // namespace game
