#include "platform/audio/Audio.h"

#include "platform/app/Engine.h"
#include "platform/audio/AudioDevice.h"

namespace zd {

void Audio::setListenerVolume(float volume) {
  listenerVolume_ = AudioDevice::clampVolume(volume);
  if (device_ && !away_) device_->setListenerVolume(listenerVolume_);
  if (Engine* e = Engine::currentOrNull()) e->trace.emit("listener_volume", {{"value", listenerVolume_}});
}

void Audio::setAway(bool away) {
  away_ = away;
  if (device_) device_->setListenerVolume(away ? 0.0f : listenerVolume_);
}

void Audio::playOneShot(const std::string& clip, float volumeScale) {
  if (device_) device_->playOneShot(device_->loadClip(clip), volumeScale);
  if (Engine* e = Engine::currentOrNull()) e->trace.emit("sound_play", {{"clip", clip}, {"volume", volumeScale}});
}

}  // namespace zd
