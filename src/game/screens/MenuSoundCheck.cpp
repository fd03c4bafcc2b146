/*
 * The default is stored before the state is read, so a first run gets full volume; any value but
 * "On" mutes.
 */
#include "game/screens/MenuSoundCheck.h"

#include "platform/audio/Audio.h"
#include "platform/store/Store.h"

namespace game {

using namespace zd;

void MenuSoundCheck::apply() {
  if (!Store::hasKey("Sound")) Store::setString("Sound", "On");
  Audio::setListenerVolume(Store::getString("Sound") != "On" ? 0.0f : 1.0f);
}

}  // namespace game
