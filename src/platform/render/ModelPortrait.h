#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/render/RenderFrame.h"

namespace zd {

// On a UI image: shows a 3D portrait of `model` (the meshes under it, shown or hidden) drawn
// from in front, turned by `yaw`, against `background`. The window draws it once into a
// texture; without a renderer (headless) the image keeps its plain colour.
class ModelPortrait : public Component {
 public:
  Ref<GameObject> model;
  float yaw = 20;          // degrees the model turns to its left
  float lookHeight = 0.3f;  // metres above the model's origin that the camera aims at
  float distance = 3.2f;   // metres from that point
  float fieldOfView = 40;
  Color background{0.3f, 0.62f, 1, 1};
  int32_t resolution = 256;

  // The picture to draw: the model's meshes relative to its own root.
  PortraitRequest request() const;

  static void reflect(ClassBuilder<ModelPortrait>& c);
};

}  // namespace zd
