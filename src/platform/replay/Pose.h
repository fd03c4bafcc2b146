#pragma once
#include <cstdint>
#include <cstring>

#include "platform/core/Math.h"

namespace zd {

// Where the player's car (or, on foot, the character) stands: position and rotation as the
// simulation left them, compared bit for bit.
struct Pose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  bool operator==(const Pose& o) const {
    return std::memcmp(&position, &o.position, sizeof position) == 0 && std::memcmp(&rotation, &o.rotation, sizeof rotation) == 0;
  }
  // FNV-1a over the seven floats' bits: what a checkpoint keeps of the pose.
  uint32_t digest() const {
    float f[7] = {position.x, position.y, position.z, rotation.w, rotation.x, rotation.y, rotation.z};
    uint32_t h = 2166136261u;
    const auto* bytes = reinterpret_cast<const unsigned char*>(f);
    for (size_t i = 0; i < sizeof f; ++i) h = (h ^ bytes[i]) * 16777619u;
    return h;
  }
};

}  // namespace zd
