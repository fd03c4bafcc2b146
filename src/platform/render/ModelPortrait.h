#pragma once
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/render/RenderFrame.h"

namespace zd {

// On a UI image: shows a 3D portrait of `model` (the meshes under it, shown or hidden) drawn
// from in front, turned by `yaw`, against `background`, at the image's own aspect. The window
// draws it once into a texture; without a renderer (headless) the image keeps its plain colour.
// With no scene camera of its own, a whole-screen one makes a 3D backdrop that no camera role
// of the scene sees.
class ModelPortrait : public Component {
 public:
  Ref<GameObject> model;
  float yaw = 20;           // degrees the model turns to its left
  float lookHeight = 0.3f;  // metres above the model's origin that the camera aims at
  float distance = 3.2f;    // metres from that point
  float elevation = 0.15f;  // camera height above that point, per metre of distance
  float fieldOfView = 40;
  Color background{0.3f, 0.62f, 1, 1};  // the sky at the top
  std::optional<Color> horizon;         // the sky at the horizon and the fog: the background if unset
  float fogStart = 1000, fogEnd = 2000;
  int32_t resolution = 256;  // pixels of the picture's height

  // The picture to draw, `aspect` (width / height) wide: the model's meshes relative to its root.
  PortraitRequest request(float aspect = 1) const;

  static void reflect(ClassBuilder<ModelPortrait>& c);
};

}  // namespace zd
