#include "platform/render/ModelPortrait.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/MeshRenderer.h"

namespace zd {

namespace {

// FNV-1a over the bytes that make the picture.
struct KeyHash {
  std::uint64_t h = 1469598103934665603ull;
  template <class T>
  void add(const T& v) {
    // Hashes the raw bytes, so T has to be plain data without padding, whose bytes could differ
    // between equal values.
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  }
};

Mat4 localMatrix(const Transform& t) {
  return glm::scale(glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()), t.localScale());
}

// Composed from the model's root down, so where the root stands cannot change the picture.
void collect(const GameObject& o, const Mat4& placed, std::vector<MeshInstance>& out) {
  for (const auto& c : o.components())
    if (auto* mesh = dynamic_cast<const MeshRenderer*>(c.get()); mesh && mesh->enabled())
      out.push_back({mesh->shape, placed, mesh->color, false});
  for (const GameObject* child : o.children()) collect(*child, placed * localMatrix(child->transform()), out);
}

}  // namespace

PortraitRequest ModelPortrait::request(float aspect) const {
  PortraitRequest r;
  r.height = std::clamp(resolution, 16, 1080);
  // A height of 256 at aspect 2 gives 512; 1080 at aspect 4 would give 4320 and is held to 2400.
  r.width = std::clamp(static_cast<int>(std::lround(r.height * std::clamp(aspect, 0.25f, 4.0f))), 16, 2400);
  // The model must be set before this is called.
  const GameObject& root = *model;
  // The model at the origin turned to the camera, whatever its place in the scene.
  collect(root, glm::rotate(Mat4(1), glm::radians(180.0f + yaw), Vec3(0, 1, 0)), r.instances);

  const Vec3 target{0, lookHeight, 0};
  // Elevation is a slope, not an angle: 0.5 at distance 4 raises the camera by 2.
  r.camera.position = target + Vec3(0, elevation * distance, -distance);
  r.camera.rotation = lookRotation(target - r.camera.position);
  r.camera.verticalFov = fieldOfView;
  r.camera.nearPlane = 0.05f;
  r.camera.farPlane = std::max(distance * 4, fogEnd);
  r.lighting.skyColor = background;
  r.lighting.fogColor = horizon.value_or(background);
  r.lighting.sunDirection = {0.45f, -0.6f, 0.65f};  // from above the camera's left shoulder
  r.lighting.fogStart = fogStart;
  r.lighting.fogEnd = fogEnd;
  r.lighting.shadows = false;

  // The sun direction, near plane and shadow flag are constants here and the far plane follows
  // from hashed values, so they are left out. A new setting that alters the picture must be added,
  // or a changed picture would keep its old key.
  KeyHash key;
  key.add(r.width), key.add(r.height);
  key.add(yaw), key.add(lookHeight), key.add(distance), key.add(elevation), key.add(fieldOfView);
  key.add(r.lighting.skyColor), key.add(r.lighting.fogColor), key.add(fogStart), key.add(fogEnd);
  for (const MeshInstance& i : r.instances) key.add(i.mesh.value), key.add(i.model), key.add(i.color);
  r.key = key.h;
  return r;
}

void ModelPortrait::reflect(ClassBuilder<ModelPortrait>& c) {
  c.field("model", &ModelPortrait::model)
      .field("yaw", &ModelPortrait::yaw)
      .field("lookHeight", &ModelPortrait::lookHeight)
      .field("distance", &ModelPortrait::distance)
      .field("elevation", &ModelPortrait::elevation)
      .field("fieldOfView", &ModelPortrait::fieldOfView)
      .field("background", &ModelPortrait::background)
      .field("horizon", &ModelPortrait::horizon)
      .field("fogStart", &ModelPortrait::fogStart)
      .field("fogEnd", &ModelPortrait::fogEnd)
      .field("resolution", &ModelPortrait::resolution);
}

ZD_REGISTER_COMPONENT(ModelPortrait);

}  // namespace zd
