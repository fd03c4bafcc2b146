#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace zd {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;  // unit length; faces are flat, so vertices are not shared between faces
  // rgb replaces the instance colour by the amount in a: windows, tyres, eyes keep their own colour.
  Vec4 paint{0, 0, 0, 0};
};

// Triangles wound counter-clockwise about their outward normal (right-hand rule on the indices).
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

}  // namespace zd
