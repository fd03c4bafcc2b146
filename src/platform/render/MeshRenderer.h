#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zd {

// Draws a procedural low-poly mesh with the object's transform in one colour.
// Shapes: "box", "sphere", "capsule", "cylinder", "plane", "wheel", "carbody", and the
// character parts "head", "torso", "limb".
class MeshRenderer : public Component {
 public:
  std::string shape = "box";
  Color color{0.8f, 0.8f, 0.8f, 1};
  bool castShadows = true;

  static void reflect(ClassBuilder<MeshRenderer>& c);
};

}  // namespace zd
