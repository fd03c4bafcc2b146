#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace game {

// The sound toggle: shows the indicator of the stored state and flips it on a press.
// The very first wake in the life of the progress store turns the sound on.
class SoundOnOffCanvas : public zd::Component {
 public:
  zd::Ref<zd::GameObject> Musicoon, Musicoff;

  void awake() override;
  void Musicon();  // the toggle button

  static void reflect(zd::ClassBuilder<SoundOnOffCanvas>& c);

 private:
  void FirstTimeSoundOn();
  void CheckSound();
  void SwitchSound();
};

}  // namespace game
