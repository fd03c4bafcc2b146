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

// previous_ takes the old current router before the body replaces it, so that the destructor can
// put it back.
PointerRouter::PointerRouter(World& world) : world_(world), previous_(current_) { current_ = this; }

PointerRouter::~PointerRouter() {
  // A router that is no longer current leaves current_ alone.
  if (current_ == this) current_ = previous_;
}

std::vector<GameObject*> PointerRouter::drawOrder() const {
  std::vector<GameObject*> out;
  drawOrder(out);
  return out;
}

void PointerRouter::drawOrder(std::vector<GameObject*>& out) const {
  out.clear();
  auto walk = [&](auto& self, GameObject& o) -> void {
    // Returning here skips the whole subtree, so children of an inactive object are neither drawn
    // nor hit.
    if (!o.activeInHierarchy() || o.isDestroyed()) return;
    // Parents are listed before their children, so a child counts as lying above its parent.
    if (o.getComponent<RectTransform>()) out.push_back(&o);
    for (auto* c : o.children()) self(self, *c);
  };
  roots_.clear();
  for (auto& o : world_.objects())
    if (!o->parent()) roots_.push_back(o.get());
  // sortOrder is compared between roots only; a root without a RectTransform counts as 0, and ties
  // keep the world's order.
  auto order = [](GameObject* o) {
    auto* rt = o->getComponent<RectTransform>();
    return rt ? rt->sortOrder : 0;
  };
  auto below = [&](GameObject* a, GameObject* b) { return order(a) < order(b); };
  if (!std::is_sorted(roots_.begin(), roots_.end(), below))  // stable_sort takes a buffer; usually nothing to do
    std::stable_sort(roots_.begin(), roots_.end(), below);
  for (GameObject* o : roots_) walk(walk, *o);
}

ScreenRect PointerRouter::rectOf(GameObject& object) const {
  auto* rt = object.getComponent<RectTransform>();
  return rt ? rt->screenRect(width_, height_) : ScreenRect{};
}

bool PointerRouter::inLayer(const GameObject& o) const {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == layer_) return true;
  return false;
}

GameObject* PointerRouter::hitTest(Vec2 p) const {
  auto order = drawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (!reachable(**it)) continue;
    auto* rt = (*it)->getComponent<RectTransform>();
    if (rt->raycastTarget && rt->screenRect(width_, height_).contains(p)) return *it;
  }
  return nullptr;
}

GameObject* PointerRouter::findUiObject(std::string_view name) const {
  for (GameObject* o : drawOrder())
    if (o->name == name && reachable(*o)) return o;
  return nullptr;
}

void PointerRouter::pointerDown(int pointerId, Vec2 position) {
  tell(InputEvent::Kind::PointerDown, pointerId, position);
  if (pointerId != kFocusPointer) ++touchPresses_;
  GameObject* hit = hitTest(position);
  if (!hit && picker_ && (!layer_ || replaying_)) hit = picker_(position);
  if (!hit) return;
  pressed_[pointerId] = {hit->weak_from_this(), hit, position};
  PointerEvent e{pointerId, position};
  deliver(*hit, "onPointerDown", [&](Component& c) { c.onPointerDown(e); });
}

void PointerRouter::pointerUp(int pointerId, Vec2 position) {
  tell(InputEvent::Kind::PointerUp, pointerId, position);
  auto it = pressed_.find(pointerId);
  if (it == pressed_.end()) return;
  Press press = it->second;
  pressed_.erase(it);
  if (press.life.expired() || press.object->isDestroyed()) return;
  PointerEvent e{pointerId, position};
  deliver(*press.object, "onPointerUp", [&](Component& c) { c.onPointerUp(e); });
  GameObject* now = hitTest(position);
  if (!now && picker_ && (!layer_ || replaying_)) now = picker_(position);
  if (now == press.object && press.object->activeInHierarchy())
    deliver(*press.object, "onPointerClick", [&](Component& c) { c.onPointerClick(e); });
}

void PointerRouter::releaseAll() {
  if (tap_ && !releasing_) tap_->heard({InputEvent::Kind::ReleasePointers});
  releasing_ = true;
  std::map<int, Press> presses;
  presses.swap(pressed_);  // an up handler may press again
  for (auto& [id, press] : presses) {
    if (press.life.expired() || press.object->isDestroyed()) continue;
    PointerEvent e{id, press.at};
    deliver(*press.object, "onPointerUp", [&](Component& c) { c.onPointerUp(e); });
  }
  releasing_ = false;
}

}  // namespace zd
