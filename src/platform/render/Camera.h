#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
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
  // A camera that eases after a body physics moves is drawn shifted as that body's drawn
  // placement is from its real one, so the body does not judder in its view.
  void followInDrawing(GameObject& body) { followed_.reset(&body); }
  const GameObject* followedInDrawing() const { return followed_.valid() ? followed_.raw() : nullptr; }
  static void reflect(ClassBuilder<Camera>& c);

 private:
  Ref<GameObject> followed_;
};

}  // namespace zd
