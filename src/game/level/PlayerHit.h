#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// A zombie's strike: the driven car entering its trigger plays the death, shows a copy of the
// blood effect on it, plays the hit sound, credits 10 coins to the level counter and to the
// stored total, and removes the zombie two seconds later. Later entries change nothing.
class PlayerHit : public zd::Component {
 public:
  static constexpr int32_t kCoins = 10;
  static constexpr float kHitVolume = 15.5f;
  static constexpr float kRemovalSeconds = 2;

  zd::Ref<zd::GameObject> Charanim;  // the animated model, with the clip "Death"
  zd::Ref<zd::GameObject> Blood;     // template of the blood effect
  std::string Zombieshit = "hit";    // the hit sound

  void onTriggerEnter(zd::GameObject& other) override;

  static void reflect(zd::ClassBuilder<PlayerHit>& c);

 private:
  void Destroyme() {}  // declared by the game; does nothing

  zd::Ref<zd::GameObject> Effectparticle;  // the blood copy of the strike
  bool struck_ = false;
};

}  // namespace game
