#include "platform/render/ShadowFrustum.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace zd {

namespace {
constexpr float kCasterMargin = 60;  // metres towards the sun that may still cast into view
}

ShadowFrustum ShadowFrustum::fit(const RenderCamera& camera, float aspect, Vec3 sunDirection, float shadowDistance,
                                 int resolution) {
  float nearD = camera.nearPlane;
  float farD = std::max(nearD + 0.01f, std::min(shadowDistance, camera.farPlane));
  float tanHalf = std::tan(glm::radians(camera.verticalFov) / 2);
  Quat rotation = glm::normalize(camera.rotation);

  Vec3 corners[8];
  Vec3 centre{0};
  int n = 0;
  for (float d : {nearD, farD})
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) {
        Vec3 local{sx * d * tanHalf * aspect, sy * d * tanHalf, d};
        corners[n] = camera.position + rotation * local;
        centre += corners[n++];
      }
  centre /= 8.0f;
  float radius = 0;
  for (Vec3 c : corners) radius = std::max(radius, glm::distance(c, centre));
  radius = std::ceil(radius);  // whole metres: the size only changes with the field of view or distance

  Vec3 dir = glm::length(sunDirection) > 1e-6f ? glm::normalize(sunDirection) : Vec3(0, -1, 0);
  Mat4 lightView = glm::mat4_cast(glm::inverse(lookRotation(dir)));  // sun looks along +Z
  Vec3 c = Vec3(lightView * Vec4(centre, 1.0f));
  float texel = 2 * radius / static_cast<float>(std::max(resolution, 1));
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;

  ShadowFrustum out;
  Mat4 projection =
      glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius - kCasterMargin, c.z + radius);
  out.viewProjection = projection * lightView;
  out.texelWorldSize = texel;
  return out;
}

}  // namespace zd
