#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

// The finish: the driven car touching this object (tagged "Finish"), as a solid or as a
// trigger, loads "Win" one second later.
class LevelFinishTag : public zd::Component {
 public:
  static constexpr float kDelaySeconds = 1;

  void onCollisionEnter(const zd::Collision& collision) override;
  void onTriggerEnter(zd::GameObject& other) override;

  static void reflect(zd::ClassBuilder<LevelFinishTag>& c);

 private:
  void reached(const zd::GameObject& other);
  void Calltocompleted();
};

}  // namespace game
