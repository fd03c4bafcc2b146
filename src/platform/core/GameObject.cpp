#include "platform/core/GameObject.h"

#include <algorithm>
#include <vector>

#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace zd {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}

GameObject::~GameObject() {
  // Components are shared and can outlive the object; with owner_ null, their gameObject() throws
  // instead of using freed memory.
  for (auto& c : components_) c->owner_ = nullptr;
}

void GameObject::setActive(bool active) {
  // This comes before the early return below, so the World also hears of calls that change
  // nothing.
  if (placed_ && !destroyed_)
    if (World* w = World::currentOrNull()) w->setActiveCalled(*this, active);
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (placed_) refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_ && !destroyed_;
  // An unchanged state ends the walk: under an inactive parent, switching activeSelf_ alters
  // nothing further down.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Children hear of it after their parent, as a tree walk from the top.
  if (World* w = World::currentOrNull()) w->activeChanged(*this, now);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(activeInHierarchy_);
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  // Read before the move, since a new parent changes what the same local values mean in the world.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  Vec3 scale = transform_.lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    if (!keepAlive()) sceneId_ = parent_->sceneId_;
  }
  if (keepWorld) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3(1);
    // A world scale of 2 under a parent scale of 4 becomes 0.5 locally; the floor of 1e-6 avoids
    // dividing by zero.
    transform_.setLocalScale(scale / glm::max(ps, Vec3(1e-6f)));
  }
  if (placed_) refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::findChild(std::string_view n) const {
  for (auto* c : children_)
    if (c->name == n && !c->isDestroyed()) return c;
  return nullptr;
}

// Built from the root down in one string: a chain of N objects costs N names, not N² copies.
std::string GameObject::path() const {
  size_t length = 0;
  std::vector<const GameObject*> chain;
  for (const GameObject* o = this; o; o = o->parent_) {
    chain.push_back(o);
    length += o->name.size() + 1;
  }
  std::string text;
  text.reserve(length);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it != chain.rbegin()) text += '/';
    text += (*it)->name;
  }
  return text;
}

Component* GameObject::getComponent(std::string_view className) const {
  for (auto& c : components_)
    if (!c->isDestroyed() && c->className() == className) return c.get();
  return nullptr;
}

Component& GameObject::attach(std::shared_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  if (placed_)
    if (World* w = World::currentOrNull()) w->componentAttached(c);
  return c;
}

}  // namespace zd
