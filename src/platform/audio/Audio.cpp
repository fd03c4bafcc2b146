#include "platform/audio/Audio.h"

#include "platform/app/Engine.h"

namespace zd {

void Audio::setListenerVolume(float volume) {
  listenerVolume_ = volume;
  if (Engine* e = Engine::currentOrNull()) e->trace.emit("listener_volume", {{"value", volume}});
}

void Audio::playOneShot(const std::string& clip, float volumeScale) {
  if (Engine* e = Engine::currentOrNull()) e->trace.emit("sound_play", {{"clip", clip}, {"volume", volumeScale}});
}

}  // namespace zd
