#include "game/level/CrashDamage.h"

#include <cmath>

#include "game/level/playerHealthbar.h"
#include "game/screens/VibrationSwitch.h"
#include "platform/app/Engine.h"
#include "platform/core/Collision.h"
#include "platform/core/GameObject.h"
#include "platform/os/Vibration.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using namespace zd;

void CrashDamage::onCollisionEnter(const Collision& collision) {
  auto* body = gameObject().getComponent<Rigidbody>();
  if (!body || body->mass <= 0) return;
  float impact = collision.impulse / body->mass;
  if (impact < minImpactSpeed) return;
  playerHealthbar::Health -= healthPerImpactSpeed * impact;
  if (VibrationSwitch::on()) Vibration::pulse(kCrashPulseMs);
  Engine::current().trace.emit("crash", {{"object", gameObject().path()},
                                         {"other", collision.gameObject->path()},
                                         {"impact", std::round(double(impact) * 100) / 100},
                                         {"health", std::round(double(playerHealthbar::Health) * 100) / 100}});
}

void CrashDamage::reflect(ClassBuilder<CrashDamage>& c) {
  c.field("minImpactSpeed", &CrashDamage::minImpactSpeed).field("healthPerImpactSpeed", &CrashDamage::healthPerImpactSpeed);
}

ZD_REGISTER_COMPONENT(CrashDamage);

}  // namespace game
