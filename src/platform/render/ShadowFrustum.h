#pragma once
#include "platform/render/RenderFrame.h"

namespace zd {

// The sun's orthographic view that covers what the camera sees out to the shadow distance.
// It is fitted around a sphere, so it does not change size as the camera turns, and its
// centre moves in whole shadow texels, so shadow edges do not crawl as the camera moves.
struct ShadowFrustum {
  Mat4 viewProjection{1.0f};
  float texelWorldSize = 0;  // metres covered by one shadow-map texel

  static ShadowFrustum fit(const RenderCamera& camera, float aspect, Vec3 sunDirection, float shadowDistance, int resolution);
};

}  // namespace zd
