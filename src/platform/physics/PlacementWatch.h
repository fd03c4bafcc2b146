#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace zd {

class GameObject;

// Tells cheaply whether an object's world placement may have changed since the last look:
// it keeps the local placement of the object and of each ancestor, so an unchanged chain
// costs a few comparisons instead of the matrix products of a world read.
class PlacementWatch {
 public:
  // Records the chain as it is now.
  void remember(const GameObject& object);
  // True when the object, an ancestor or the parent chain itself changed since remember().
  bool changed(const GameObject& object) const;

 private:
  struct Link {
    const GameObject* object;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  std::vector<Link> chain_;
};

}  // namespace zd
