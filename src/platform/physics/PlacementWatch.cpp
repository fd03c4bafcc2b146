/*
 * Stores an object's chain of local placements from the object up to its root, then walks the live
 * chain in the same order to find the first difference.
 */
#include "platform/physics/PlacementWatch.h"

#include "platform/core/GameObject.h"

namespace zd {

PlacementWatch::Local PlacementWatch::localOf(const GameObject& o) {
  const Transform& t = o.transform();
  return {t.localPosition(), t.localRotation(), t.localScale()};
}

void PlacementWatch::remember(const GameObject& object) {
  far_.clear();
  size_ = 0;
  for (const GameObject* o = &object; o; o = o->parent(), ++size_) {
    Link l{o, localOf(*o)};
    // A chain of five fills near_ and puts the last two in far_.
    if (size_ < kInline)
      near_[size_] = l;
    else
      far_.push_back(l);
  }
}

void PlacementWatch::prefetch() const {
  if (size_) __builtin_prefetch(&near_[0].object->transform());
}

bool PlacementWatch::changed() const {
  const GameObject* o = size_ ? near_[0].object : nullptr;
  for (size_t i = 0; i < size_; ++i, o = o->parent()) {
    const Link& l = link(i);
    // Compared before use: this also catches a chain that became shorter, where `o` is null.
    if (o != l.object) return true;
    const Transform& t = o->transform();
    if (t.localPosition() != l.local.position || t.localRotation() != l.local.rotation || t.localScale() != l.local.scale)
      return true;
  }
  return o != nullptr;  // a new parent above the old root
}

}  // namespace zd
