#pragma once
#include "platform/render/MeshData.h"
#include "platform/render/RenderFrame.h"

namespace zd {

// Builds the built-in low-poly meshes. Every mesh is made of closed convex pieces
// (except the one-sided plane), flat-shaded.
class MeshFactory {
 public:
  static MeshData build(MeshKind kind);
};

}  // namespace zd
