#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// A fail trigger: hides the in-level fail panel on the first frame and shows it when the
// driven car enters. The level is over then: it stops under the panel, and the pause overlay
// (if the level has one) is put away, so only the panel's own buttons lead on.
class Failtag : public zd::Component {
 public:
  zd::Ref<zd::GameObject> Levelfail;
  zd::Ref<zd::GameObject> PauseOverlay;

  void start() override;
  void onTriggerEnter(zd::GameObject& other) override;

  static void reflect(zd::ClassBuilder<Failtag>& c);
};

}  // namespace game
