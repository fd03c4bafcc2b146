#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace zd {

// Owns every scene object and drives the lifecycle hooks that activation, attaching and
// destruction cause. The per-frame hook lists live here too, in the order components woke.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that game code reaches (the running engine's).
  static World& current();
  static World* currentOrNull();
  void makeCurrent();

  GameObject& create(std::string name, GameObject* parent = nullptr, int sceneId = 0);
  // Deep copy of an object and its children with their components' registered fields.
  GameObject& copy(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);

  // Destroyed at the end of the frame (delay 0) or when `delay` seconds of game time have passed.
  void destroy(GameObject& object, float delay = 0);
  void destroyNow(GameObject& object);
  // Destroys the objects whose time has come; called at the end of each frame.
  void flushDestroyed(double gameTime);
  void destroyScene(int sceneId);
  void destroyAll();
  void keepAlive(GameObject& object);
  // True while a whole scene (or everything) is being torn down at once.
  bool unloading() const { return unloading_ > 0; }
  void setGameTime(double t) { now_ = t; }
  int activeSceneId = 0;  // scene that copies and new root objects belong to

  GameObject* find(std::string_view name) const;        // first active object of that name
  GameObject* findWithTag(std::string_view tag) const;  // first active object with that tag
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  GameObject* findByPath(std::string_view path, int sceneId) const;  // "Root/Child", any activity
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }

  // While a batch is open, new objects stay asleep; closing it wakes them as one tree walk,
  // so a scene's fields are all set before any of its components wakes.
  void beginBatch();
  void endBatch();

  // Hook lists; the engine walks them by index, so additions during a pass are safe.
  std::vector<Component*> updateList, lateUpdateList, fixedUpdateList, pendingStart;
  // Removes components whose hook turned out not to be overridden, only from the lists of
  // hooks where that happened since the last time, so most frames walk no list twice.
  void dropUnused();

  // Told of every setActive call on a live object outside scene building (the trace's `active`).
  std::function<void(GameObject&, bool)> onSetActive;

  // Lifecycle plumbing used by GameObject.
  void componentAttached(Component& c);
  void activeChanged(GameObject& object, bool nowActive);
  void enabledChanged(Component& c);
  void setActiveCalled(GameObject& object, bool active) {
    if (onSetActive && batchDepth_ == 0) onSetActive(object, active);
  }

 private:
  struct PendingDestroy {
    std::weak_ptr<Object> target;
    GameObject* object;
    double due;
  };
  void markDestroyed(GameObject& object);
  void wake(Component& c);
  void compact();

  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<PendingDestroy> pending_;
  std::vector<GameObject*> batch_;
  int batchDepth_ = 0;
  int unloading_ = 0;
  bool anyDestroyed_ = false;
  // Marked destroyed since the last sweep, and the hook lists those components are in.
  std::vector<GameObject*> doomedObjects_;
  std::vector<Component*> doomedComponents_;
  uint8_t doomedListed_ = 0;
  double now_ = 0;
  World* previous_ = nullptr;
};

}  // namespace zd
