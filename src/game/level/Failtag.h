#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// A fail trigger: hides the in-level fail panel on the first frame; once the driven car has
// entered, the level is over `stopDelay` seconds later, or at once when the car hits the
// wreck in the zone (`stopLevel`, called by the wreck), whichever comes first, so the crash
// is seen before the panel. Then the level stops under the panel, and the pause overlay (if
// the level has one) is put away, so only the panel's own buttons lead on.
class Failtag : public zd::Component {
 public:
  zd::Ref<zd::GameObject> Levelfail;
  zd::Ref<zd::GameObject> PauseOverlay;
  float stopDelay = 0.75f;  // seconds of game time in the zone before the level stops

  void start() override;
  void onTriggerEnter(zd::GameObject& other) override;
  void stopLevel();

  static void reflect(zd::ClassBuilder<Failtag>& c);

 private:
  bool entered_ = false;
};

}  // namespace game
