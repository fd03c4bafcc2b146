#pragma once
// What the engine's audio sources talk to. Clips are WAV files named "<name>.wav" in one directory.
//
// Volumes: a one-shot's volume scale and a loop's volume multiply the listener volume; the product is
// clamped to 0..1 because the mixer cannot amplify a clip beyond its recorded level. The listener
// volume itself is clamped to 0..1 (0 mutes everything, 1 is full) and applies at once to sounds
// already playing.
#include <filesystem>
#include <string>

namespace zd {

using ClipId = int;
using LoopHandle = int;
inline constexpr ClipId kNoClip = -1;
inline constexpr LoopHandle kNoLoop = -1;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Loading the same name twice gives the same id; kNoClip if there is no such clip.
  virtual ClipId loadClip(const std::string& name) = 0;
  // Invalid ids and handles are ignored.
  virtual void playOneShot(ClipId clip, float volumeScale) = 0;
  virtual LoopHandle startLoop(ClipId clip, float volume) = 0;  // kNoLoop for an invalid clip
  virtual void setLoopVolume(LoopHandle loop, float volume) = 0;
  // Playback rate of a loop, 1 as recorded (2: an octave up, twice as fast). The sound glides to a
  // new rate over a few milliseconds rather than jumping.
  virtual void setLoopRate(LoopHandle loop, float rate) = 0;
  virtual void stopLoop(LoopHandle loop) = 0;
  virtual bool loopPlaying(LoopHandle loop) const = 0;
  virtual void setListenerVolume(float volume) = 0;
  virtual float listenerVolume() const = 0;
  // An output device was removed or added: a device that lost its output plays on silently
  // and takes the next one that comes.
  virtual void outputChanged(bool /*added*/) {}

  static std::filesystem::path clipPath(const std::filesystem::path& dir, const std::string& name) {
    return dir / (name + ".wav");
  }
  // Listener volume as stored: clamped to 0..1, NaN counts as 0.
  static float clampVolume(float volume) { return volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f; }
};

}  // namespace zd
