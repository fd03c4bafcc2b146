#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zd {

// A view into the scene from its object's placement, looking along +Z. The first active,
// enabled camera in the scene is the one drawn.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;

  static Camera* main();  // the camera that is drawn, or none
  static void reflect(ClassBuilder<Camera>& c);
};

}  // namespace zd
