/*
 * Finds the camera to draw by walking the current world's objects afresh on each call, and
 * registers the component with its named fields and its "camera" facet.
 */
#include "platform/render/Camera.h"

#include "platform/core/World.h"

namespace zd {

Camera* Camera::main() {
  for (auto& o : World::current().objects()) {
    if (!o->activeInHierarchy()) continue;
    if (auto* c = o->getComponent<Camera>(); c && c->enabled()) return c;
  }
  return nullptr;
}

void Camera::reflect(ClassBuilder<Camera>& c) {
  c.field("fieldOfView", &Camera::fieldOfView).field("near", &Camera::nearClip).field("far", &Camera::farClip);
}

ZD_REGISTER_COMPONENT(Camera);
static const bool cameraFacet [[maybe_unused]] = (Registry::get().addFacet("camera", "Camera"), true);

}  // namespace zd
