#pragma once
// Picks the device the game runs with.
#include <filesystem>
#include <memory>

#include "platform/audio/AudioDevice.h"

namespace zd {

class AudioDeviceFactory {
 public:
  // Where the build put the generated clips.
  static std::filesystem::path defaultClipDir();
  // The speakers when an output opens. Otherwise says why on stderr and returns a silent device, so
  // the game runs on without sound.
  static std::unique_ptr<AudioDevice> openSpeakers(const std::filesystem::path& clipDir = defaultClipDir());
};

}  // namespace zd
