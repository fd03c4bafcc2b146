#include "platform/ui/PointerRouter.h"

#include <algorithm>

#include "platform/core/Boundary.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace zd {

namespace {
template <class F>
void deliver(GameObject& o, const char* hook, F&& f) {
  auto components = o.components();  // a handler may add components
  for (auto& c : components)
    if (c->isActiveAndEnabled()) Boundary::run(c.get(), hook, [&] { f(*c); });
}
}  // namespace

std::vector<GameObject*> PointerRouter::drawOrder() const {
  std::vector<GameObject*> out;
  auto walk = [&](auto& self, GameObject& o) -> void {
    if (!o.activeInHierarchy() || o.isDestroyed()) return;
    if (o.getComponent<RectTransform>()) out.push_back(&o);
    for (auto* c : o.children()) self(self, *c);
  };
  std::vector<GameObject*> roots;
  for (auto& o : world_.objects())
    if (!o->parent()) roots.push_back(o.get());
  auto order = [](GameObject* o) {
    auto* rt = o->getComponent<RectTransform>();
    return rt ? rt->sortOrder : 0;
  };
  std::stable_sort(roots.begin(), roots.end(), [&](GameObject* a, GameObject* b) { return order(a) < order(b); });
  for (GameObject* o : roots) walk(walk, *o);
  return out;
}

ScreenRect PointerRouter::rectOf(GameObject& object) const {
  auto* rt = object.getComponent<RectTransform>();
  return rt ? rt->screenRect(width_, height_) : ScreenRect{};
}

GameObject* PointerRouter::hitTest(Vec2 p) const {
  auto order = drawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto* rt = (*it)->getComponent<RectTransform>();
    if (rt->raycastTarget && rt->screenRect(width_, height_).contains(p)) return *it;
  }
  return nullptr;
}

GameObject* PointerRouter::findUiObject(std::string_view name) const {
  for (GameObject* o : drawOrder())
    if (o->name == name) return o;
  return nullptr;
}

void PointerRouter::pointerDown(int pointerId, Vec2 position) {
  GameObject* hit = hitTest(position);
  if (!hit && picker_) hit = picker_(position);
  if (!hit) return;
  pressed_[pointerId] = {hit->weak_from_this(), hit};
  PointerEvent e{pointerId, position};
  deliver(*hit, "onPointerDown", [&](Component& c) { c.onPointerDown(e); });
}

void PointerRouter::pointerUp(int pointerId, Vec2 position) {
  auto it = pressed_.find(pointerId);
  if (it == pressed_.end()) return;
  Press press = it->second;
  pressed_.erase(it);
  if (press.life.expired() || press.object->isDestroyed()) return;
  PointerEvent e{pointerId, position};
  deliver(*press.object, "onPointerUp", [&](Component& c) { c.onPointerUp(e); });
  GameObject* now = hitTest(position);
  if (!now && picker_) now = picker_(position);
  if (now == press.object && press.object->activeInHierarchy())
    deliver(*press.object, "onPointerClick", [&](Component& c) { c.onPointerClick(e); });
}

}  // namespace zd
