/*
 * Turns a camera's placement and lens into matrices, and projects world points through them to
 * pixels.
 */
#include "platform/render/CameraMatrices.h"

#include <glm/gtc/matrix_transform.hpp>

namespace zd {

CameraMatrices CameraMatrices::of(const RenderCamera& camera, float aspect) {
  CameraMatrices m;
  Mat4 cameraToWorld = glm::translate(Mat4(1.0f), camera.position) * glm::mat4_cast(glm::normalize(camera.rotation));
  // Undoes the camera's placement: for an unrotated camera at z = -10, the world origin gets view
  // z = 10.
  m.view = glm::inverse(cameraToWorld);
  m.projection = glm::perspectiveLH_NO(glm::radians(camera.verticalFov), aspect, camera.nearPlane, camera.farPlane);
  m.viewProjection = m.projection * m.view;
  return m;
}

Vec3 CameraMatrices::toScreen(Vec3 world, float width, float height) const {
  Vec4 clip = viewProjection * Vec4(world, 1.0f);
  float depth = (view * Vec4(world, 1.0f)).z;
  Vec2 ndc = Vec2(clip) / clip.w;
  // NDC y points up, so it is flipped.
  return {(ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height, depth};
}

}  // namespace zd
