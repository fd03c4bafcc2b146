#pragma once
#include "platform/core/Math.h"

namespace zd {

class Collider;
class GameObject;

// What a ray or a sweep met first.
struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
};

}  // namespace zd
