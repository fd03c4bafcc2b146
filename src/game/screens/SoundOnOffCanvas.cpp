/*
 * On waking, the first-run step comes before CheckSound, which then brings the volume and both
 * indicators in line with the store. A press goes through Musicon to SwitchSound, which changes
 * store, volume and indicators together. Any stored value but "On" counts as off.
 */
#include "game/screens/SoundOnOffCanvas.h"

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace game {

using namespace zd;

void SoundOnOffCanvas::awake() {
  FirstTimeSoundOn();
  CheckSound();
}

void SoundOnOffCanvas::Musicon() { SwitchSound(); }

void SoundOnOffCanvas::FirstTimeSoundOn() {
  // While the marker is 0 this replaces even a stored "Off"; setting it to 1 keeps later wakes
  // from undoing the player's choice.
  if (Store::getInt("OneTimeSoundCheck") != 0) return;
  Log::write("SoundOn");
  Store::setString("Sound", "On");
  Store::setInt("OneTimeSoundCheck", 1);
  Audio::setListenerVolume(1);
}

void SoundOnOffCanvas::CheckSound() {
  if (Store::getString("Sound") != "On") {
    Audio::setListenerVolume(0);
    Musicoff->setActive(true);
    Musicoon->setActive(false);
  } else {
    Audio::setListenerVolume(1);
    Musicoff->setActive(false);
    Musicoon->setActive(true);
  }
}

void SoundOnOffCanvas::SwitchSound() {
  if (Store::getString("Sound") != "On") {
    Musicoff->setActive(false);
    Musicoon->setActive(true);
    Log::write("On");
    Store::setString("Sound", "On");
    Audio::setListenerVolume(1);
  } else {
    Audio::setListenerVolume(0);
    Musicoff->setActive(true);
    Musicoon->setActive(false);
    Store::setString("Sound", "Off");
    Log::write("Off");
  }
}

void SoundOnOffCanvas::reflect(ClassBuilder<SoundOnOffCanvas>& c) {
  c.field("Musicoon", &SoundOnOffCanvas::Musicoon)
      .field("Musicoff", &SoundOnOffCanvas::Musicoff)
      .method("Musicon", &SoundOnOffCanvas::Musicon);
}

ZD_REGISTER_COMPONENT(SoundOnOffCanvas);

}  // namespace game
