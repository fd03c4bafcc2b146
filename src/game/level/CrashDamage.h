#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

// What lowers the health bar: a hard crash of the car this sits on. The impact is the speed
// the contact takes out of the car (the contact impulse over the car's mass), so a head-on
// hit counts fully and a graze hardly at all. An impact of at least `minImpactSpeed` costs
// `healthPerImpactSpeed` health for each metre per second of it. Zombies are triggers, not
// solids, so striking them costs nothing. A crash that costs health buzzes the player's device,
// unless the vibration switch is off.
class CrashDamage : public zd::Component {
 public:
  float minImpactSpeed = 6;  // m/s
  float healthPerImpactSpeed = 2.5f;
  static constexpr int kCrashPulseMs = 60;

  void onCollisionEnter(const zd::Collision& collision) override;

  static void reflect(zd::ClassBuilder<CrashDamage>& c);
};

}  // namespace game
