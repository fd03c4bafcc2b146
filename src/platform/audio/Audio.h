#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace zd {

class Services;

// The game's sound: the global listener volume and clip playback. With no device attached
// (headless) plays are only recorded in the trace.
class Audio {
 public:
  static void setListenerVolume(float volume);
  static float listenerVolume() { return listenerVolume_; }
  static void playOneShot(const std::string& clip, float volumeScale);
  static LoopHandle startLoop(const std::string& clip, float volume);  // kNoLoop without a device
  static void useDevice(AudioDevice* device) { device_ = device; }
  static AudioDevice* device() { return device_; }
  // While the player is away the speakers are quiet; the listener volume the game set stays.
  static void setAway(bool away);

 private:
  static bool firstVoiceThisFrame(const std::string& clip);

  static inline float listenerVolume_ = 1;
  static inline uint64_t voicedFrame_ = ~uint64_t(0);
  static inline const Services* voicedEngine_ = nullptr;
  static inline std::vector<std::string> voiced_;
  static inline AudioDevice* device_ = nullptr;
  static inline bool away_ = false;
};

}  // namespace zd
