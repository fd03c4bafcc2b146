#pragma once
#include "platform/render/RenderFrame.h"

namespace zd {

// View and projection of a RenderCamera for OpenGL clip space. The world is left-handed
// (camera looks along +Z, +X right, +Y up), so the left-handed projection keeps +X on the right
// of the screen; the price is that outward faces wind clockwise on screen (see Renderer).
struct CameraMatrices {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Mat4 viewProjection{1.0f};

  static CameraMatrices of(const RenderCamera& camera, float aspect);

  // Where a world point lands on a width x height screen, in pixels from the top-left, y down;
  // z is the distance along the view axis (negative behind the camera).
  Vec3 toScreen(Vec3 world, float width, float height) const;
};

}  // namespace zd
