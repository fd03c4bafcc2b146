#pragma once
#include "game/level/Failtag.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// Freezes a follow camera: the driven car colliding with this object switches off the
// `newsmoothfollow` of `car` for the rest of the level. A wreck in a fail zone also ends the
// level there and then, through the zone's `failtag`, with the crash in view.
class Destroymenuplayer : public zd::Component {
 public:
  zd::Ref<zd::GameObject> car;  // the camera object carrying newsmoothfollow
  zd::Ref<Failtag> failtag;     // optional

  void onCollisionEnter(const zd::Collision& collision) override;

  static void reflect(zd::ClassBuilder<Destroymenuplayer>& c);
};

}  // namespace game
