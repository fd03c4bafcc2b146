#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"

namespace zd {

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) { Audio::playOneShot(clipName, volumeScale); }

void AudioSource::play() {
  playing_ = true;
  if (!loop) return Audio::playOneShot(clip, volume);
  // Starting a second loop would overwrite the handle, and the first could no longer be stopped
  // from here.
  if (loopHandle_ != kNoLoop) return;
  loopHandle_ = Audio::startLoop(clip, volume);
  // startLoop takes no rate, so a pitch other than 1 is sent right after.
  if (AudioDevice* d = Audio::device(); d && loopHandle_ != kNoLoop && pitch != 1) d->setLoopRate(loopHandle_, pitch);
}

void AudioSource::setPitch(float rate) {
  if (rate == pitch) return;
  pitch = rate;
  // With no loop held the pitch is only stored, and play() applies it to the next loop.
  if (AudioDevice* d = Audio::device(); d && loopHandle_ != kNoLoop) d->setLoopRate(loopHandle_, pitch);
}

void AudioSource::stop() {
  playing_ = false;
  if (AudioDevice* d = Audio::device(); d && loopHandle_ != kNoLoop) d->stopLoop(loopHandle_);
  loopHandle_ = kNoLoop;
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::reflect(ClassBuilder<AudioSource>& c) {
  c.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("pitch", &AudioSource::pitch);
}

ZD_REGISTER_COMPONENT(AudioSource);
static const bool audioFacet [[maybe_unused]] = (Registry::get().addFacet("audio", "AudioSource"), true);

}  // namespace zd
