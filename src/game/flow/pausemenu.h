#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// A level's pause overlay: the pause control while playing, the resume menu while paused,
// switched by its buttons and by the escape key; a player looking away pauses it too.
class pausemenu : public zd::Component {
 public:
  zd::Ref<zd::GameObject> ResumeMenuParent;  // shown while paused
  zd::Ref<zd::GameObject> Pausemenu;         // shown while playing

  void start() override;
  void update() override;
  void onLookAway() override;
  // "Pause", "Resume", "Retry" or "Home"; any other name does nothing.
  void OnButtonClick(std::string ButtonName);

  static void reflect(zd::ClassBuilder<pausemenu>& c);

 private:
  void pauseQuietly();  // the escape key's pause: no interstitial
};

}  // namespace game
