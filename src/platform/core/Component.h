#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace zd {

class GameObject;
class Transform;
class Routine;
struct ClassInfo;
struct Collision;
struct PointerEvent;

// Base of every component. The engine calls the hooks in the frame order written in
// Engine::runFrame. A hook a class does not override costs one call, then never again.
class Component : public Object {
 public:
  enum Hook : uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };

  GameObject& gameObject() const;
  Transform& transform() const;
  const std::string& className() const;

  bool enabled() const { return enabled_; }
  // Switching a component off stops its per-frame, late and physics-step hooks.
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;

  // Calls own method `method` (a registered method of this class) after `seconds` of game time.
  void schedule(std::string_view method, float seconds);
  // Runs a routine at once up to its first wait; it resumes on the game clock and ends
  // when this component's object is deactivated or destroyed.
  void startRoutine(Routine&& routine);

  // Hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update() { unused(kUpdate); }
  virtual void lateUpdate() { unused(kLateUpdate); }
  virtual void fixedUpdate() { unused(kFixedUpdate); }
  virtual void onDestroy() {}
  virtual void onTriggerEnter(GameObject& /*other*/) {}
  virtual void onTriggerExit(GameObject& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  virtual void onCollisionExit(const Collision& /*collision*/) {}
  virtual void onPointerDown(const PointerEvent& /*event*/) {}
  virtual void onPointerUp(const PointerEvent& /*event*/) {}
  virtual void onPointerClick(const PointerEvent& /*event*/) {}
  // The player looked away (the window lost focus or was minimised, the app or page went to
  // the background) or lost their controller: whatever runs unattended should pause.
  virtual void onLookAway() {}

 private:
  friend class GameObject;
  friend class World;
  friend class Engine;
  friend class ComponentLists;
  void unused(Hook hook) {
    unusedHooks_ |= hook;
    unusedSeen_ |= hook;
  }
  // Hooks some component found not overridden since the world last dropped them from its lists.
  static inline uint8_t unusedSeen_ = 0;

  GameObject* owner_ = nullptr;
  mutable const ClassInfo* class_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // onEnable delivered and not yet matched by onDisable
  bool live_ = false;             // enabled, object active, not destroyed: kept here so a frame pass touches one object
  uint8_t unusedHooks_ = 0;
  uint8_t listed_ = 0;  // hook lists this component is in
};

}  // namespace zd
