#pragma once
// Sound on the speakers through SDL2_mixer. One-shots and loops each take a mixer channel; the mixer
// has no gain above a clip's own level, so a volume product past 1 plays at full level. Loops are
// resampled by our own voice (MixerLoopVoice) so their rate can follow the game.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/MixerLoopVoice.h"
#include "platform/audio/PcmClip.h"

struct Mix_Chunk;

namespace zd {

class MixerAudioDevice final : public AudioDevice {
 public:
  // Opens the default output (SDL_AUDIODRIVER picks the driver). Returns nullptr and sets *error when
  // there is no output or a mixer device is already open.
  static std::unique_ptr<MixerAudioDevice> open(std::filesystem::path clipDir, std::string* error = nullptr);
  ~MixerAudioDevice() override;
  MixerAudioDevice(const MixerAudioDevice&) = delete;
  MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

  // Prints why to stderr when a clip file is missing or unreadable.
  ClipId loadClip(const std::string& name) override;
  void playOneShot(ClipId clip, float volumeScale) override;
  LoopHandle startLoop(ClipId clip, float volume) override;
  void setLoopVolume(LoopHandle loop, float volume) override;
  void setLoopRate(LoopHandle loop, float rate) override;
  float loopRate(LoopHandle loop) const;  // as last requested; 0 for a stopped or unknown loop
  void stopLoop(LoopHandle loop) override;
  bool loopPlaying(LoopHandle loop) const override { return loops_.contains(loop); }
  void setListenerVolume(float volume) override;
  float listenerVolume() const override { return listenerVolume_; }
  void outputChanged(bool added, uint32_t device) override;
  uint32_t outputDevice() const { return outputDevice_; }  // SDL's id of the output the mixer opened

  // Mixer channel volume (0..MIX_MAX_VOLUME) for a sound at `volume` under the listener volume.
  static int channelVolume(float volume, float listener);
  int channelsPlaying() const;

 private:
  explicit MixerAudioDevice(std::filesystem::path clipDir);
  void takeOutputSpec();  // the format the output opened with, and a silent chunk in it
  std::shared_ptr<const PcmClip> loopPcm(ClipId clip);
  int claimFreeChannel();                                     // -1 when every channel is busy and no more can be allocated
  bool playLoop(LoopHandle loop, ClipId clip, float volume);  // on a free channel, under `loop`
  bool validClip(ClipId clip) const { return clip >= 0 && std::size_t(clip) < chunks_.size(); }

  std::filesystem::path clipDir_;
  std::vector<Mix_Chunk*> chunks_;
  std::unordered_map<std::string, ClipId> clipIds_;
  std::vector<float> channelVolumes_;  // requested volume of whatever plays on each channel
  struct PlayingLoop {
    int channel;
    ClipId clip;  // to start the loop again on a new output
    std::unique_ptr<MixerLoopVoice> voice;
  };
  std::unordered_map<LoopHandle, PlayingLoop> loops_;
  std::vector<std::string> clipNames_;
  std::vector<std::shared_ptr<const PcmClip>> loopPcm_;  // read when a clip first loops
  std::vector<uint8_t> silence_;
  Mix_Chunk* silentChunk_ = nullptr;
  int outputRate_ = 44100, outputChannels_ = 2;
  uint16_t outputFormat_ = 0;
  LoopHandle nextLoop_ = 0;
  float listenerVolume_ = 1.0f;
  uint32_t outputDevice_ = 0;  // 0: not found, so any removal may be ours
  bool outputLost_ = false;
};

}  // namespace zd
