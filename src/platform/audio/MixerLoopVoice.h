#pragma once
// A loop on a mixer channel whose pitch can follow the game. SDL_mixer plays clips only at their own
// rate, so the channel plays silence and this voice, as the channel's effect, writes the resampled
// clip over it; the channel's volume and the mixing stay SDL_mixer's.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/LoopResampler.h"

namespace zd {

class MixerLoopVoice {
 public:
  // format: the mixer's output sample format (AUDIO_S16SYS or AUDIO_F32SYS).
  MixerLoopVoice(std::shared_ptr<const PcmClip> clip, int outputRate, int outputChannels, uint16_t format);

  void setRate(float rate) { requested_.store(rate, std::memory_order_relaxed); }  // any thread
  float rate() const { return requested_.load(std::memory_order_relaxed); }

  // The channel effect (Mix_EffectFunc_t); runs on the audio thread with `self` the voice.
  static void effect(int channel, void* stream, int bytes, void* self);

 private:
  void fill(void* stream, int bytes);

  LoopResampler resampler_;
  std::atomic<float> requested_{1.0f};
  std::vector<float> scratch_;
  int channels_;
  uint16_t format_;
  bool sounded_ = false;
};

}  // namespace zd
