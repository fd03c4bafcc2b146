#pragma once
#include <string_view>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/render/RenderFrame.h"

namespace zd {

// Draws a procedural low-poly mesh with the object's transform in one colour.
// Shapes: "box", "sphere", "capsule", "cylinder", "plane", "wheel", "carbody", and the
// character parts "head", "torso", "limb".
class MeshRenderer : public Component {
 public:
  MeshKind shape = MeshKind::Box;
  Color color{0.8f, 0.8f, 0.8f, 1};
  bool castShadows = true;

  static void reflect(ClassBuilder<MeshRenderer>& c);
};

template <>
struct FieldNames<MeshKind> {
  static constexpr std::pair<std::string_view, MeshKind> kNames[] = {
      {"box", MeshKind::Box},           {"sphere", MeshKind::Sphere},      {"capsule", MeshKind::Capsule},
      {"cylinder", MeshKind::Cylinder}, {"plane", MeshKind::Plane},        {"wheel", MeshKind::Wheel},
      {"carbody", MeshKind::CarBody},   {"head", MeshKind::CharacterHead}, {"torso", MeshKind::CharacterTorso},
      {"limb", MeshKind::CharacterLimb}};
};

}  // namespace zd
