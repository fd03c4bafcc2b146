#include "platform/physics/PlacementWatch.h"

#include "platform/core/GameObject.h"

namespace zd {

void PlacementWatch::remember(const GameObject& object) {
  chain_.clear();
  for (const GameObject* o = &object; o; o = o->parent()) {
    const Transform& t = o->transform();
    chain_.push_back({o, t.localPosition(), t.localRotation(), t.localScale()});
  }
}

bool PlacementWatch::changed(const GameObject& object) const {
  const GameObject* o = &object;
  for (const Link& link : chain_) {
    if (o != link.object) return true;
    const Transform& t = o->transform();
    if (t.localPosition() != link.position || t.localRotation() != link.rotation || t.localScale() != link.scale)
      return true;
    o = o->parent();
  }
  return o != nullptr;  // a new parent above the old root
}

}  // namespace zd
