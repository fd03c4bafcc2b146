#pragma once
#include "platform/core/Math.h"

namespace zd {

class GameObject;

// A contact between two solid colliders, as seen by one of them.
struct Collision {
  GameObject* gameObject = nullptr;  // the other object
  Vec3 relativeVelocity{0, 0, 0};
  float impulse = 0;  // total contact impulse of the step, N·s
};

}  // namespace zd
