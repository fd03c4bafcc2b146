#pragma once
// Device for headless runs: plays nothing, reports every sound started and every listener volume set,
// and otherwise keeps the same state as the mixer device. Also the fallback when no audio device opens.
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundPlay.h"

namespace zd {

class RecordingAudioDevice final : public AudioDevice {
 public:
  struct Callbacks {
    std::function<void(const SoundPlay&)> onPlay;
    std::function<void(float)> onListenerVolume;  // the stored (clamped) value, on every set
  };

  // Clips must exist in clipDir, as for the mixer device, so both agree on which names are valid.
  explicit RecordingAudioDevice(std::filesystem::path clipDir, Callbacks callbacks = {});

  ClipId loadClip(const std::string& name) override;
  void playOneShot(ClipId clip, float volumeScale) override;
  LoopHandle startLoop(ClipId clip, float volume) override;
  void setLoopVolume(LoopHandle loop, float volume) override;
  void setLoopRate(LoopHandle loop, float rate) override;
  void stopLoop(LoopHandle loop) override;
  bool loopPlaying(LoopHandle loop) const override;
  void setListenerVolume(float volume) override;
  float listenerVolume() const override { return listenerVolume_; }

  float loopVolume(LoopHandle loop) const;  // as last requested; 0 for a stopped or unknown loop
  float loopRate(LoopHandle loop) const;    // as last requested; 0 for a stopped or unknown loop

 private:
  bool validClip(ClipId clip) const { return clip >= 0 && std::size_t(clip) < clipNames_.size(); }

  std::filesystem::path clipDir_;
  Callbacks callbacks_;
  std::vector<std::string> clipNames_;
  std::unordered_map<std::string, ClipId> clipIds_;
  std::unordered_map<LoopHandle, float> loopVolumes_;
  std::unordered_map<LoopHandle, float> loopRates_;
  LoopHandle nextLoop_ = 0;
  float listenerVolume_ = 1.0f;
};

}  // namespace zd
