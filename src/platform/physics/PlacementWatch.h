#pragma once
#include <array>
#include <vector>

#include "platform/core/Math.h"

namespace zd {

class GameObject;

// Tells cheaply whether an object's world placement may have changed since the last look:
// it keeps the local placement of the object and of each ancestor, so an unchanged chain
// costs a few comparisons instead of the matrix products of a world read. Short chains are
// kept inline, so the world can watch many static bodies without chasing pointers.
class PlacementWatch {
 public:
  // Records the chain as it is now.
  void remember(const GameObject& object);
  // True when the remembered object, an ancestor or the parent chain itself changed since
  // remember().
  bool changed() const;
  // Starts fetching the object's placement into the cache, ahead of a changed() a few bodies on.
  void prefetch() const;

 private:
  struct Local {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
  };
  struct Link {
    const GameObject* object = nullptr;
    Local local;
  };
  static Local localOf(const GameObject& o);
  static constexpr size_t kInline = 3;
  const Link& link(size_t i) const { return i < kInline ? near_[i] : far_[i - kInline]; }

  std::array<Link, kInline> near_;
  std::vector<Link> far_;  // the ancestors past the third
  size_t size_ = 0;
};

}  // namespace zd
