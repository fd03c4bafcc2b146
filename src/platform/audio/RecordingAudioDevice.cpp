/*
 * Keeps an audio device's bookkeeping without making sound: clip names become ids, loops become
 * map entries under their handle, and starts and listener volumes go out through optional
 * callbacks. A clip id is an index into clipNames_, so names are only appended. A loop's volume
 * and rate entries are created and erased together, which is why loopPlaying can consult the
 * volumes alone.
 */
#include "platform/audio/RecordingAudioDevice.h"

#include <system_error>

namespace zd {

RecordingAudioDevice::RecordingAudioDevice(std::filesystem::path clipDir, Callbacks callbacks)
    : clipDir_(std::move(clipDir)), callbacks_(std::move(callbacks)) {}

ClipId RecordingAudioDevice::loadClip(const std::string& name) {
  if (auto it = clipIds_.find(name); it != clipIds_.end()) return it->second;
  std::error_code ec;
  // With the error_code overload a filesystem error counts as a missing file instead of throwing.
  // Failures are not remembered, so a later call checks the disk again.
  if (name.empty() || !std::filesystem::is_regular_file(clipPath(clipDir_, name), ec)) return kNoClip;
  const ClipId id = ClipId(clipNames_.size());
  clipNames_.push_back(name);
  clipIds_.emplace(name, id);
  return id;
}

void RecordingAudioDevice::playOneShot(ClipId clip, float volumeScale) {
  if (!validClip(clip)) return;
  if (callbacks_.onPlay) callbacks_.onPlay(SoundPlay{clipNames_[std::size_t(clip)], volumeScale, false});
}

LoopHandle RecordingAudioDevice::startLoop(ClipId clip, float volume) {
  if (!validClip(clip)) return kNoLoop;
  // Handles count up and are not reused after stopLoop, so a stale one cannot reach a newer loop.
  const LoopHandle loop = nextLoop_++;
  loopVolumes_[loop] = volume;
  loopRates_[loop] = 1.0f;
  if (callbacks_.onPlay) callbacks_.onPlay(SoundPlay{clipNames_[std::size_t(clip)], volume, true});
  return loop;
}

void RecordingAudioDevice::setLoopVolume(LoopHandle loop, float volume) {
  // Uses find because operator[] would insert an entry and make a stopped loop count as playing.
  if (auto it = loopVolumes_.find(loop); it != loopVolumes_.end()) it->second = volume;
}

void RecordingAudioDevice::setLoopRate(LoopHandle loop, float rate) {
  if (auto it = loopRates_.find(loop); it != loopRates_.end()) it->second = rate;
}

void RecordingAudioDevice::stopLoop(LoopHandle loop) {
  loopVolumes_.erase(loop);
  loopRates_.erase(loop);
}

bool RecordingAudioDevice::loopPlaying(LoopHandle loop) const { return loopVolumes_.contains(loop); }

float RecordingAudioDevice::loopVolume(LoopHandle loop) const {
  auto it = loopVolumes_.find(loop);
  return it == loopVolumes_.end() ? 0.0f : it->second;
}

float RecordingAudioDevice::loopRate(LoopHandle loop) const {
  auto it = loopRates_.find(loop);
  return it == loopRates_.end() ? 0.0f : it->second;
}

void RecordingAudioDevice::setListenerVolume(float volume) {
  listenerVolume_ = clampVolume(volume);
  if (callbacks_.onListenerVolume) callbacks_.onListenerVolume(listenerVolume_);
}

}  // namespace zd
