#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"

namespace game {

// The health bar: fills its image with the shared health each frame, and loads "Fail" while
// the health is used up. Crashes of the driven car lower the health (CrashDamage).
class playerHealthbar : public zd::Component {
 public:
  static inline float Health = 0;

  zd::Ref<zd::Image> HealthBar;

  void start() override;
  void update() override;

  static void reflect(zd::ClassBuilder<playerHealthbar>& c);

 private:
  float MaxHealth = 100.0f;  // not set by the scene
};

}  // namespace game
