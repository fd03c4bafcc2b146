#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentAllocator.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace zd {

// A scene object: name, tag, active flag, place in the hierarchy, transform, components.
// Objects are owned by the engine's World; game code holds Ref<GameObject>.
class GameObject : public Object {
  // First, beside the destroyed mark: the passes over parts and bodies read these of many
  // objects, so one cache line answers live, active and parent.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // becomes true when the World places the object
  GameObject* parent_ = nullptr;

 public:
  explicit GameObject(std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Re-parents, keeping the world placement (or the local one when keepWorld is false).
  void setParent(GameObject* parent, bool keepWorld = true);
  GameObject* findChild(std::string_view name) const;
  // Path from the root, "Garage/Car2".
  std::string path() const;

  int sceneId() const { return sceneId_; }
  bool keepAlive() const { return sceneId_ == kKeepAliveScene; }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto* child : children_)
      if (auto* t = child->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
    return out;
  }
  Component* getComponent(std::string_view className) const;
  template <class T>
  T& addComponent() {
    auto c = makeComponent<T>();
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  // Adds a component created by the registry; awakes it when the object is active.
  Component& attach(std::shared_ptr<Component> component);
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  static constexpr int kKeepAliveScene = -1;

 private:
  friend class World;
  friend class Component;
  void refreshActive(bool parentActive);

  Transform transform_;
  std::vector<GameObject*> children_;
  std::vector<std::shared_ptr<Component>> components_;
  int sceneId_ = 0;
  bool placed_ = false;  // owned by the World and live
};

}  // namespace zd
