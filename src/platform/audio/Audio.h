#pragma once
#include <string>

#include "platform/audio/AudioDevice.h"

namespace zd {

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

 private:
  static inline float listenerVolume_ = 1;
  static inline AudioDevice* device_ = nullptr;
};

}  // namespace zd
