#include "platform/physics/PhysicsModule.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawInterpolation.h"
#include "platform/time/Clock.h"
#include "platform/ui/PointerRouter.h"

namespace zd {

PhysicsModule::PhysicsModule() {
  if (PointerRouter* p = PointerRouter::currentOrNull()) p->setWorldPicker([this](Vec2 p) { return pick(p); });
}

PhysicsModule::~PhysicsModule() {
  // The picker holds this module's address, so it must be cleared before the module goes.
  if (PointerRouter* p = PointerRouter::currentOrNull()) p->setWorldPicker(nullptr);
}

PhysicsModule* PhysicsModule::current() {
  Services* s = Services::currentOrNull();
  return s ? s->module<PhysicsModule>() : nullptr;
}

GameObject* PhysicsModule::pick(Vec2 screenPoint) const {
  Vec3 origin, direction;
  if (!Physics::screenRay(screenPoint, origin, direction)) return nullptr;
  Camera* camera = Camera::main();
  RaycastHit hit;
  // Nothing beyond the camera's far plane can be picked.
  if (!world_.raycast(origin, direction, camera->farClip, hit)) return nullptr;
  return hit.gameObject;
}

void PhysicsModule::interpolate(DrawInterpolation& out, double stepFraction) const {
  out.clear();
  world_.collectMotions(out);
  out.blend(static_cast<float>(stepFraction));
}

ZD_ENGINE_MODULE(physics, [](Services& s) -> std::unique_ptr<Services::Module> {
  auto m = std::make_unique<PhysicsModule>();
  s.addWork(Services::Phase::PhysicsStep, [p = m.get()] { p->world().step(Time::fixedDeltaTime()); });
  return m;
});

}  // namespace zd
