#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// A respawn: touching an object tagged "Cube" puts this object back at the spawn point,
// keeping its facing and its motion.
class CharecterDowncollder : public zd::Component {
 public:
  zd::Ref<zd::GameObject> spawnpoint;

  void onTriggerEnter(zd::GameObject& other) override;

  static void reflect(zd::ClassBuilder<CharecterDowncollder>& c);
};

}  // namespace game
