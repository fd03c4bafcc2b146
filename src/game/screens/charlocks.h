#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace game {

// Lock overlays of the character list: lock k goes away once k characters are unlocked.
class charlocks : public zd::Component {
 public:
  zd::Ref<zd::GameObject> Lock2, Lock3, Lock4, Lock5;

  void start() override;

  static void reflect(zd::ClassBuilder<charlocks>& c);
};

}  // namespace game
