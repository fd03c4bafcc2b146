/*
 * Plays a clip round and round at a variable rate, reading between frames by linear interpolation.
 * setRate only moves the target; render brings the actual rate towards it a little per output
 * frame, while jumpToRate sets both at once. The position carries over between render calls, so
 * consecutive blocks join up.
 */
#include "platform/audio/LoopResampler.h"

#include <algorithm>
#include <cmath>

namespace zd {

namespace {
float clampRate(float rate) {
  // std::clamp would let NaN through, and it would then spoil the position for good.
  return std::isnan(rate) ? 1.0f : std::clamp(rate, LoopResampler::kMinRate, LoopResampler::kMaxRate);
}
}  // namespace

// clipStep_ is clip frames per output frame at rate 1: a 44100 Hz clip on a 48000 Hz output
// advances 0.91875. rampStep_ is divided by the output rate so a glide takes equally long on any
// output.
LoopResampler::LoopResampler(std::shared_ptr<const PcmClip> clip, int outputRate, float rate)
    : clip_(std::move(clip)),
      clipStep_(outputRate > 0 && clip_ ? double(clip_->sampleRate) / outputRate : 1.0),
      rampStep_(kRampPerSecond / float(std::max(outputRate, 1))),
      rate_(clampRate(rate)),
      target_(rate_) {}

void LoopResampler::setRate(float rate) { target_ = clampRate(rate); }

void LoopResampler::jumpToRate(float rate) { rate_ = target_ = clampRate(rate); }

float LoopResampler::sampleAt(std::size_t frame, int channel) const {
  const int channels = clip_->channels;
  // Output channels beyond the clip's own repeat its last one, so a mono clip fills both sides of
  // a stereo output.
  return float(clip_->samples[frame * std::size_t(channels) + std::size_t(std::min(channel, channels - 1))]) / 32768.0f;
}

void LoopResampler::render(float* out, std::size_t frames, int channels) {
  const std::size_t length = clip_ ? clip_->frameCount() : 0;
  if (length == 0 || channels <= 0) {
    std::fill(out, out + frames * std::size_t(std::max(channels, 0)), 0.0f);
    return;
  }
  const bool average = clip_->channels == 2 && channels == 1;
  for (std::size_t f = 0; f < frames; ++f) {
    const std::size_t i = std::size_t(position_);
    const std::size_t next = i + 1 < length ? i + 1 : 0;  // the loop's end runs into its start
    const float frac = float(position_ - double(i));
    for (int c = 0; c < channels; ++c) {
      float a = sampleAt(i, c), b = sampleAt(next, c);
      if (average) a = (a + sampleAt(i, 1)) * 0.5f, b = (b + sampleAt(next, 1)) * 0.5f;
      out[f * std::size_t(channels) + std::size_t(c)] = a + (b - a) * frac;
    }
    // min and max stop the ramp exactly on the target, so it cannot swing around it.
    if (rate_ != target_) rate_ = rate_ < target_ ? std::min(rate_ + rampStep_, target_) : std::max(rate_ - rampStep_, target_);
    position_ += clipStep_ * rate_;
    // The position must stay below the length because it indexes the samples. fmod also copes with
    // a step longer than a very short clip, and keeps the fraction: 11.5 in 10 frames becomes 1.5.
    if (position_ >= double(length)) position_ = std::fmod(position_, double(length));
  }
}

}  // namespace zd
