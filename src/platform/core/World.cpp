#include "platform/core/World.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/core/Boundary.h"
#include "platform/core/ComponentTimers.h"
#include "platform/core/Registry.h"

namespace zd {

namespace {
World* g_current = nullptr;

std::vector<std::string_view> splitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // "<=" lets the end of the text count as a start, so "a/" gives "a" and "", and an empty path
  // still gives one empty part. Callers can therefore read parts[0] without a check.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}
}  // namespace

World::World() { makeCurrent(); }

World::~World() {
  for (auto& o : objects_)
    for (auto& c : o->components_) c->owner_ = nullptr;
  if (g_current == this) g_current = previous_;
}

World& World::current() { return *g_current; }
World* World::currentOrNull() { return g_current; }
void World::makeCurrent() {
  // A second call on the current world must not store the world as its own predecessor.
  if (g_current != this) previous_ = g_current;
  g_current = this;
}

GameObject& World::create(std::string name, GameObject* parent, int sceneId) {
  auto object = std::make_shared<GameObject>(std::move(name));
  GameObject& o = *object;
  // A child takes its parent's scene, and the sceneId argument counts for roots only.
  o.sceneId_ = parent ? parent->sceneId_ : sceneId;
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  }
  o.placed_ = true;
  objects_.push_back(std::move(object));
  // Inside a batch no hook runs yet, so the caller can finish fields, children and placement
  // first.
  if (batchDepth_ > 0)
    batch_.push_back(&o);
  else
    o.refreshActive(parent ? parent->activeInHierarchy_ : true);
  return o;
}

void World::beginBatch() { ++batchDepth_; }

void World::endBatch() {
  if (--batchDepth_ > 0) return;
  std::vector<GameObject*> created;
  // Swapped out before hooks run, so objects they create in a batch of their own go into a fresh
  // list.
  created.swap(batch_);
  for (GameObject* o : created) {
    // An object whose parent is in the same batch is left out, because the parent's refresh goes
    // down the tree and reaches it.
    bool parentInBatch = o->parent_ && std::find(created.begin(), created.end(), o->parent_) != created.end();
    if (!parentInBatch && !o->destroyed_) o->refreshActive(o->parent_ ? o->parent_->activeInHierarchy_ : true);
  }
}

GameObject& World::copy(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  // The batch holds back awake until the whole tree is copied and the root is placed. Without it,
  // components would wake with default field values.
  beginBatch();
  auto clone = [&](auto& self, const GameObject& from, GameObject* to) -> GameObject& {
    GameObject& o = create(from.name, to, activeSceneId);
    o.tag = from.tag;
    o.activeSelf_ = from.activeSelf_;
    o.transform_.setLocalPosition(from.transform_.localPosition());
    o.transform_.setLocalRotation(from.transform_.localRotation());
    o.transform_.setLocalScale(from.transform_.localScale());
    for (auto& c : from.components_) {
      if (c->isDestroyed()) continue;
      const ClassInfo* info = Registry::get().find(std::type_index(typeid(*c)));
      if (!info) continue;
      auto copyOf = info->create();
      // ClassInfo::fields lists only what the class registered itself, so inherited fields are
      // copied by climbing the bases.
      for (const ClassInfo* k = info; k; k = Registry::get().find(k->baseType))
        for (auto& f : k->fields) f.copy(*copyOf, *c);
      copyOf->enabled_ = c->enabled_;
      o.attach(std::move(copyOf));
    }
    for (auto* child : from.children_)
      if (!child->destroyed_) self(self, *child, &o);
    return o;
  };
  GameObject& root = clone(clone, original, parent);
  root.name = original.name + "(Clone)";
  // The clone has the original's local placement up to here. These calls replace the root's
  // position and rotation with world values, converted through the new parent; local scale stays
  // as copied.
  root.transform_.setPosition(position);
  root.transform_.setRotation(rotation);
  endBatch();
  return root;
}

void World::destroy(GameObject& object, float delay) {
  // The delay counts from the time of the last flush. After a flush at 10.0, a delay of 2 is due
  // in the first flush at 12.0 or later; a negative delay counts as 0.
  pending_.push_back({object.weak_from_this(), &object, now_ + std::max(0.0f, delay)});
}

void World::destroyNow(GameObject& object) {
  // Stays above zero while the hooks of this destruction run. It is a count, so nested calls do
  // not end it early.
  ++unloading_;
  markDestroyed(object);
  compact();
  --unloading_;
}

void World::flushDestroyed(double gameTime) {
  now_ = gameTime;
  if (pending_.empty() && !anyDestroyed_) return;
  std::vector<GameObject*> due;
  // Due objects are gathered first and marked afterwards, since their hooks may call destroy() and
  // grow pending_ during the sweep.
  std::erase_if(pending_, [&](const PendingDestroy& p) {
    // The weak pointer is tested first because the raw one may point at a freed object.
    if (p.target.expired() || p.object->destroyed_) return true;
    // The small allowance keeps rounding from pushing a deadline into the next flush.
    if (p.due > gameTime + 1e-9) return false;
    due.push_back(p.object);
    return true;
  });
  // An object asked for twice may be in the list twice; the second mark returns at once.
  for (GameObject* o : due) markDestroyed(*o);
  compact();
}

void World::destroyScene(int sceneId) {
  ++unloading_;
  // Roots are enough, since marking goes down to the children.
  for (auto& o : objects_)
    if (o->sceneId_ == sceneId && !o->parent_ && !o->destroyed_) markDestroyed(*o);
  compact();
  --unloading_;
}

void World::destroyAll() {
  // Goes by index because hooks may create objects and make the vector grow. New roots added this
  // way are reached too.
  for (size_t i = 0; i < objects_.size(); ++i)
    if (!objects_[i]->parent_ && !objects_[i]->destroyed_) markDestroyed(*objects_[i]);
  compact();
}

void World::keepAlive(GameObject& object) {
  // The whole tree moves, not just the given object, because destroyScene picks by the scene of
  // the root and takes the children with it.
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  auto mark = [](auto& self, GameObject& o) -> void {
    o.sceneId_ = GameObject::kKeepAliveScene;
    for (auto* c : o.children_) self(self, *c);
  };
  mark(mark, *root);
}

void World::markDestroyed(GameObject& object) {
  if (object.destroyed_) return;
  anyDestroyed_ = true;
  // Disabling comes first, so onDisable runs through the tree before the first onDestroy.
  if (object.activeInHierarchy_) {
    object.activeSelf_ = false;
    object.refreshActive(false);  // onDisable down the tree
  }
  auto finish = [this](auto& self, GameObject& o) -> void {
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.destroyed_) continue;
      // A component that never woke gets no onDestroy. The destroyed mark is set after the hook,
      // so a Ref to the component still works inside it.
      if (c.awoken_) Boundary::run(&c, "onDestroy", [&] { c.onDestroy(); });
      c.destroyed_ = true;
      c.live_ = false;
      doomedComponents_.push_back(&c);
      // Collects which update lists hold a doomed component, so that compact can leave the others
      // alone.
      doomedListed_ |= c.listed_;
    }
    o.destroyed_ = true;
    doomedObjects_.push_back(&o);
    for (auto* child : o.children_) self(self, *child);
  };
  finish(finish, object);
  // Only the top object is unlinked. Its descendants keep their links, as they go together with
  // it.
  if (object.parent_) {
    auto& siblings = object.parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
    object.parent_ = nullptr;
  }
}

void World::compact() {
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  // Found by address among the few destroyed ones, so the sweep reads the lists, not every
  // live object and component.
  std::vector<Component*> components = std::exchange(doomedComponents_, {});
  std::vector<GameObject*> objects = std::exchange(doomedObjects_, {});
  const uint8_t listed = std::exchange(doomedListed_, 0);
  // Sorted for the binary searches below; std::less gives a total order even for unrelated
  // pointers.
  std::sort(components.begin(), components.end(), std::less<>());
  std::sort(objects.begin(), objects.end(), std::less<>());
  auto gone = [&](Component* c) { return std::binary_search(components.begin(), components.end(), c, std::less<>()); };
  if (listed & Component::kUpdate) std::erase_if(updateList, gone);
  if (listed & Component::kLateUpdate) std::erase_if(lateUpdateList, gone);
  if (listed & Component::kFixedUpdate) std::erase_if(fixedUpdateList, gone);
  // listed_ has no bit for this list, so it is swept each time.
  std::erase_if(pendingStart, gone);
  // Reads the objects themselves, so it must run before they are released below.
  std::erase_if(batch_, [](GameObject* o) { return o->destroyed_; });
  if (ComponentTimers* t = ComponentTimers::currentOrNull()) t->dropDestroyed();
  // Components may outlive their object (a static that owns one); they no longer point back.
  std::vector<std::shared_ptr<GameObject>> dead;
  std::erase_if(objects_, [&](std::shared_ptr<GameObject>& o) {
    if (!std::binary_search(objects.begin(), objects.end(), o.get(), std::less<>())) return false;
    // Moved out rather than dropped, so the objects live on until the sweep is over and their
    // components have let go of them.
    dead.push_back(std::move(o));
    return true;
  });
  for (auto& o : dead)
    for (auto& c : o->components_) c->owner_ = nullptr;
}

void World::dropUnused() {
  // Gathers the hook bits reported since the last call, for all components together. With no bits
  // set, no list is read.
  const uint8_t seen = std::exchange(Component::unusedSeen_, 0);
  if (!seen) return;
  auto drop = [seen](std::vector<Component*>& list, uint8_t hook) {
    if (!(seen & hook)) return;
    std::erase_if(list, [hook](Component* c) {
      if (!(c->unusedHooks_ & hook)) return false;
      // Keeps listed_ in step with the list, so destroying the component later does not cause a
      // needless sweep.
      c->listed_ &= ~hook;
      return true;
    });
  };
  drop(updateList, Component::kUpdate);
  drop(lateUpdateList, Component::kLateUpdate);
  drop(fixedUpdateList, Component::kFixedUpdate);
}

GameObject* World::find(std::string_view name) const {
  // Objects keep their creation order, so the oldest active match wins.
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroyed_ && o->name == name) return o.get();
  return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroyed_ && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroyed_ && o->tag == tag) out.push_back(o.get());
  return out;
}

GameObject* World::findByPath(std::string_view path, int sceneId) const {
  auto parts = splitPath(path);
  GameObject* at = nullptr;
  // Inactive roots count here, unlike in find. Only the first root with the name is followed, even
  // if a later one would have the rest of the path.
  for (auto& o : objects_)
    if (!o->parent_ && !o->destroyed_ && o->sceneId_ == sceneId && o->name == parts[0]) {
      at = o.get();
      break;
    }
  for (size_t i = 1; at && i < parts.size(); ++i) at = at->findChild(parts[i]);
  return at;
}

void World::componentAttached(Component& c) {
  c.live_ = c.enabled_ && c.owner_ && c.owner_->activeInHierarchy_;
  // During a batch or under an inactive object the component stays asleep, and activeChanged wakes
  // it later.
  if (c.owner_ && c.owner_->activeInHierarchy_ && batchDepth_ == 0) wake(c);
}

void World::wake(Component& c) {
  // Set before awake() runs, so a change of activity inside the hook does not wake the component
  // again.
  c.awoken_ = true;
  auto list = [&](std::vector<Component*>& l, uint8_t hook) {
    // The bit keeps a component from being listed twice, which would run its hook twice a frame.
    if (!(c.listed_ & hook)) {
      c.listed_ |= hook;
      l.push_back(&c);
    }
  };
  list(updateList, Component::kUpdate);
  list(lateUpdateList, Component::kLateUpdate);
  list(fixedUpdateList, Component::kFixedUpdate);
  pendingStart.push_back(&c);
  Boundary::run(&c, "awake", [&] { c.awake(); });
  // All tested again, because awake() may have disabled or destroyed the component, or switched it
  // off and on so that onEnable has already run.
  if (c.enabled_ && !c.destroyed_ && c.owner_ && c.owner_->activeInHierarchy_ && !c.enabledNotified_) {
    c.enabledNotified_ = true;
    Boundary::run(&c, "onEnable", [&] { c.onEnable(); });
  }
}

void World::activeChanged(GameObject& object, bool nowActive) {
  // By index, since hooks may add components to the object.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    c.live_ = nowActive && c.enabled_;
    if (nowActive) {
      if (!c.awoken_) {
        wake(c);
      } else if (c.enabled_ && !c.enabledNotified_) {
        c.enabledNotified_ = true;
        Boundary::run(&c, "onEnable", [&] { c.onEnable(); });
      }
    } else {
      // Routines stop when the object goes inactive, even those of a disabled component. Disabling
      // just the component, in enabledChanged, does not stop them.
      if (ComponentTimers* t = ComponentTimers::currentOrNull()) t->stopRoutines(c);
      // enabledNotified_ pairs the hooks: onDisable follows only an onEnable that was sent, and is
      // sent once.
      if (c.enabledNotified_) {
        c.enabledNotified_ = false;
        Boundary::run(&c, "onDisable", [&] { c.onDisable(); });
      }
    }
    // The nested call has already handled the components, and going on would send onEnable on an
    // inactive object.
    if (!object.activeInHierarchy_ && nowActive) break;  // a hook switched it off again
  }
}

void World::enabledChanged(Component& c) {
  c.live_ = c.enabled_ && !c.destroyed_ && c.owner_ && c.owner_->activeInHierarchy_;
  // Before the component has woken, only the flags change; wake or activeChanged sends onEnable
  // later if it is still enabled.
  if (!c.owner_ || !c.owner_->activeInHierarchy_ || !c.awoken_) return;
  if (c.enabled_ && !c.enabledNotified_) {
    c.enabledNotified_ = true;
    Boundary::run(&c, "onEnable", [&] { c.onEnable(); });
  } else if (!c.enabled_ && c.enabledNotified_) {
    c.enabledNotified_ = false;
    Boundary::run(&c, "onDisable", [&] { c.onDisable(); });
  }
}

}  // namespace zd
