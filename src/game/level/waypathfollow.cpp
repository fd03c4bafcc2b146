/*
 * Flattens the scene objects below this one into an ordered waypoint list, which path followers
 * index and drawing() joins up.
 */
#include "game/level/waypathfollow.h"

namespace game {

using namespace zd;

namespace {
void collect(GameObject& o, std::vector<Ref<GameObject>>& out) {
  out.emplace_back(&o);
  // Skipping an inactive child also drops everything beneath it.
  for (GameObject* child : o.children())
    if (child->activeSelf() && !child->isDestroyed()) collect(*child, out);
}
}  // namespace

void waypathfollow::awake() { collectWaypoints(); }

void waypathfollow::collectWaypoints() {
  thearray.clear();
  collect(gameObject(), thearray);
  pathobjs.clear();
  // The walk starts with the path object itself, which is no waypoint.
  for (auto& o : thearray)
    if (o.raw() != &gameObject()) pathobjs.push_back(o);
}

waypathfollow::Drawing waypathfollow::drawing() const {
  Drawing d{raycolor, {}, {}};
  // Starting at 1 means a path of fewer than two waypoints draws nothing.
  for (size_t i = 1; i < pathobjs.size(); ++i) {
    Vec3 to = pathobjs[i]->transform().position();
    d.lines.emplace_back(pathobjs[i - 1]->transform().position(), to);
    d.spheres.push_back(to);
  }
  return d;
}

void waypathfollow::reflect(ClassBuilder<waypathfollow>& c) {
  c.field("raycolor", &waypathfollow::raycolor).field("pathobjs", &waypathfollow::pathobjs);
}

ZD_REGISTER_COMPONENT(waypathfollow);

}  // namespace game
