#include "platform/audio/MixerLoopVoice.h"

#include <SDL_audio.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zd {

MixerLoopVoice::MixerLoopVoice(std::shared_ptr<const PcmClip> clip, int outputRate, int outputChannels, uint16_t format)
    : resampler_(std::move(clip), outputRate), channels_(std::max(outputChannels, 1)), format_(format) {}

void MixerLoopVoice::effect(int /*channel*/, void* stream, int bytes, void* self) {
  static_cast<MixerLoopVoice*>(self)->fill(stream, bytes);
}

void MixerLoopVoice::fill(void* stream, int bytes) {
  const float requested = requested_.load(std::memory_order_relaxed);
  // The first block starts at the rate the game asked for; later changes ramp.
  if (!sounded_)
    resampler_.jumpToRate(requested), sounded_ = true;
  else
    resampler_.setRate(requested);

  const bool isFloat = format_ == AUDIO_F32SYS;
  const std::size_t sampleBytes = isFloat ? sizeof(float) : sizeof(int16_t);
  const std::size_t frames = std::size_t(bytes) / (sampleBytes * std::size_t(channels_));
  scratch_.resize(frames * std::size_t(channels_));
  resampler_.render(scratch_.data(), frames, channels_);
  if (isFloat) {
    std::memcpy(stream, scratch_.data(), scratch_.size() * sizeof(float));
    return;
  }
  if (format_ != AUDIO_S16SYS) return std::memset(stream, 0, std::size_t(bytes)), void();
  auto* out = static_cast<int16_t*>(stream);
  for (std::size_t i = 0; i < scratch_.size(); ++i)
    out[i] = int16_t(std::lround(std::clamp(scratch_[i], -1.0f, 1.0f) * 32767.0f));
}

}  // namespace zd
