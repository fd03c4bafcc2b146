#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"

namespace zd {

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) { Audio::playOneShot(clipName, volumeScale); }

void AudioSource::play() {
  playing_ = true;
  Audio::playOneShot(clip, volume);
}

void AudioSource::stop() { playing_ = false; }

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::reflect(ClassBuilder<AudioSource>& c) {
  c.field("clip", &AudioSource::clip).field("volume", &AudioSource::volume).field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake);
}

ZD_REGISTER_COMPONENT(AudioSource);
static const bool audioFacet [[maybe_unused]] = (Registry::get().addFacet("audio", "AudioSource"), true);

}  // namespace zd
