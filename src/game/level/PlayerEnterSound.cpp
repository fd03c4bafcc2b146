/*
 * Plays a one-shot clip on the first matching trigger entry.
 */
#include "game/level/PlayerEnterSound.h"

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"

namespace game {

using namespace zd;

void PlayerEnterSound::onTriggerEnter(GameObject& other) {
  // Other objects return before the flag is set, so they don't use up the single play.
  if (other.tag != "Player" || played_) return;
  played_ = true;
  Audio::playOneShot(clip, volume);
}

void PlayerEnterSound::reflect(ClassBuilder<PlayerEnterSound>& c) {
  c.field("clip", &PlayerEnterSound::clip).field("volume", &PlayerEnterSound::volume);
}

ZD_REGISTER_COMPONENT(PlayerEnterSound);

}  // namespace game
