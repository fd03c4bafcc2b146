#pragma once
#include "platform/core/Services.h"
#include "platform/physics/PhysicsWorld.h"

namespace zd {

class DrawInterpolation;
class GameObject;

// The physics facility of an engine: one world, stepped in the physics-step phase after the
// physics-step hooks, and the picker that turns a tap on the 3D view into an object.
class PhysicsModule : public Services::Module {
 public:
  PhysicsModule();
  ~PhysicsModule() override;

  PhysicsWorld& world() { return world_; }
  // The object under a screen point, seen through the drawn camera; none when nothing is hit.
  GameObject* pick(Vec2 screenPoint) const;
  // Readies `out` to draw the bodies where they stand `stepFraction` of a step after the last.
  void interpolate(DrawInterpolation& out, double stepFraction) const;

  static PhysicsModule* current();

 private:
  PhysicsWorld world_;
};

}  // namespace zd
