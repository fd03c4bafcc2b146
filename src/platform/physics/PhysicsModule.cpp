#include "platform/physics/PhysicsModule.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace zd {

PhysicsModule::PhysicsModule(Engine& engine) : engine_(engine) {
  engine_.pointers.setWorldPicker([this](Vec2 p) { return pick(p); });
}

PhysicsModule* PhysicsModule::current() {
  Engine* e = Engine::currentOrNull();
  return e ? e->module<PhysicsModule>() : nullptr;
}

GameObject* PhysicsModule::pick(Vec2 screenPoint) const {
  Vec3 origin, direction;
  if (!Physics::screenRay(screenPoint, origin, direction)) return nullptr;
  Camera* camera = Camera::main();
  RaycastHit hit;
  if (!world_.raycast(origin, direction, camera->farClip, hit)) return nullptr;
  return hit.gameObject;
}

ZD_ENGINE_MODULE(physics, 10, [](Engine& e) -> std::unique_ptr<Engine::Module> {
  auto m = std::make_unique<PhysicsModule>(e);
  e.addWork(Engine::Phase::PhysicsStep, [p = m.get()] { p->world().step(Time::fixedDeltaTime()); });
  return m;
});

}  // namespace zd
