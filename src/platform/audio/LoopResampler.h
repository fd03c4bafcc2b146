#pragma once
// Plays a clip round and round at a variable rate: rate 1 is the clip as recorded, 2 is an octave up
// and half as long. Samples between the clip's own are read by linear interpolation. A new rate is
// not taken at once but ramped to, a little every output frame, so a pitch change never clicks.
#include <cstddef>
#include <memory>

#include "platform/audio/PcmClip.h"

namespace zd {

class LoopResampler {
 public:
  static constexpr float kMinRate = 0.05f, kMaxRate = 8.0f;
  static constexpr float kRampPerSecond = 4.0f;  // rate units per second of output

  // Frames are rendered at outputRate; a clip recorded at another rate plays at its own speed.
  LoopResampler(std::shared_ptr<const PcmClip> clip, int outputRate, float rate = 1.0f);

  void setRate(float rate);             // clamped to kMinRate..kMaxRate; ramped to
  void jumpToRate(float rate);          // no ramp: for a loop that has not sounded yet
  float rate() const { return rate_; }  // where the ramp is now
  float targetRate() const { return target_; }
  double position() const { return position_; }  // in clip frames, 0..frameCount

  // Writes `frames` frames of `channels` interleaved values (full scale +-1). A mono clip goes to
  // every channel; a stereo clip to a mono output is averaged.
  void render(float* out, std::size_t frames, int channels);

 private:
  float sampleAt(std::size_t frame, int channel) const;

  std::shared_ptr<const PcmClip> clip_;
  double clipStep_;  // clip frames per output frame at rate 1
  float rampStep_;   // largest rate change per output frame
  float rate_, target_;
  double position_ = 0;
};

}  // namespace zd
