#include "platform/audio/AudioDeviceFactory.h"

#include <cstdio>
#include <string>

#include "platform/audio/MixerAudioDevice.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/os/ContentPaths.h"

namespace zd {

std::filesystem::path AudioDeviceFactory::defaultClipDir() { return ContentPaths::audioDir(); }

std::unique_ptr<AudioDevice> AudioDeviceFactory::openSpeakers(const std::filesystem::path& clipDir) {
  std::string error;
  if (auto mixer = MixerAudioDevice::open(clipDir, &error)) return mixer;
  std::fprintf(stderr, "audio: %s; continuing without sound\n", error.c_str());
  return std::make_unique<RecordingAudioDevice>(clipDir);
}

}  // namespace zd
