#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Services.h"
#include "platform/time/Clock.h"

namespace zd {

void Audio::setListenerVolume(float volume) {
  listenerVolume_ = AudioDevice::clampVolume(volume);
  // While away only the stored value changes; setAway(false) sends it to the device.
  if (device_ && !away_) device_->setListenerVolume(listenerVolume_);
  if (Services* s = Services::currentOrNull()) s->emit("listener_volume", {{"value", listenerVolume_}});
}

void Audio::setAway(bool away) {
  away_ = away;
  if (device_) device_->setListenerVolume(away ? 0.0f : listenerVolume_);
}

// One voice of a clip a frame: strikes in the same frame sound as one hit, not a louder stack.
// Each play is still traced.
bool Audio::firstVoiceThisFrame(const std::string& clip) {
  Services* s = Services::currentOrNull();
  if (!s) return true;
  const uint64_t frame = Time::frameCount();
  // Both are compared because another engine's Services may be at the same frame number.
  if (frame != voicedFrame_ || s != voicedEngine_) voiced_.clear(), voicedFrame_ = frame, voicedEngine_ = s;
  if (std::find(voiced_.begin(), voiced_.end(), clip) != voiced_.end()) return false;
  voiced_.push_back(clip);
  return true;
}

void Audio::playOneShot(const std::string& clip, float volumeScale) {
  // The device test comes first, so nothing is marked as voiced without one. A repeat is dropped
  // whatever its volume scale: the first play of the frame sets the level.
  if (device_ && firstVoiceThisFrame(clip)) device_->playOneShot(device_->loadClip(clip), volumeScale);
  if (Services* s = Services::currentOrNull()) s->emit("sound_play", {{"clip", clip}, {"volume", volumeScale}});
}

LoopHandle Audio::startLoop(const std::string& clip, float volume) {
  LoopHandle handle = device_ ? device_->startLoop(device_->loadClip(clip), volume) : kNoLoop;
  if (Services* s = Services::currentOrNull()) s->emit("sound_play", {{"clip", clip}, {"volume", volume}, {"loop", true}});
  return handle;
}

}  // namespace zd
