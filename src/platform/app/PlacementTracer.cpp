#include "platform/app/PlacementTracer.h"

#include <cmath>

#include "platform/controls/ThirdPersonCharacterControl.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/replay/RunCarry.h"

namespace zd {

namespace {
// Keeps three decimals, so 1.23456 is written as 1.235.
double rounded(float v) { return std::round(double(v) * 1000) / 1000; }
}  // namespace

void PlacementTracer::emit(const char* role, GameObject& object) {
  Vec3 p = object.transform().position();
  engine_.trace.emit("placement",
                     {{"role", role}, {"object", object.path()}, {"position", {rounded(p.x), rounded(p.y), rounded(p.z)}}});
}

void PlacementTracer::sample() {
  if (!engine_.trace.enabled()) return;
  // Numbers the interval that the clock is in: t = 1.2 gives 2, and t = 1.4 gives 2 again and is
  // skipped. Starting from -1 lets time 0 be sampled, and a jump over several intervals yields one
  // sample.
  auto tick = static_cast<int64_t>(std::floor(engine_.trace.t() / kInterval + 1e-9));
  if (tick <= lastTick_) return;
  lastTick_ = tick;
  if (GameObject* player = engine_.world.findWithTag("Player")) emit("player", *player);
  for (ThirdPersonCharacterControl* c : ThirdPersonCharacterControl::active()) emit("character", c->gameObject());
  if (Camera* camera = Camera::main()) emit("camera", camera->gameObject());
}

const bool carried [[maybe_unused]] = RunCarry::add({"trace.placements",
                                                     [](Services& e) -> std::optional<StoredValue> {
                                                       auto* tracer = e.module<PlacementTracer>();
                                                       if (!tracer || tracer->lastTick() < 0 || tracer->lastTick() > INT32_MAX)
                                                         return std::nullopt;
                                                       return StoredValue(int32_t(tracer->lastTick()));
                                                     },
                                                     [](Services& e, const StoredValue& v) {
                                                       auto* tracer = e.module<PlacementTracer>();
                                                       if (auto* tick = std::get_if<int32_t>(&v); tick && tracer)
                                                         tracer->setLastTick(*tick);
                                                     }});

ZD_ENGINE_MODULE(placements, [](Services&) -> std::unique_ptr<Engine::Module> {
  Engine& e = Engine::current();  // the engine being built
  auto m = std::make_unique<PlacementTracer>(e);
  e.addWork(Engine::Phase::EndOfFrame, [p = m.get()] { p->sample(); });
  return m;
});

}  // namespace zd
