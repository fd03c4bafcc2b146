#pragma once
// One-pole low-pass; the high-pass output is what the low-pass removes.
namespace zd {

class OnePoleFilter {
 public:
  OnePoleFilter(float cutoffHz, float sampleRate);

  float lowPass(float x) {
    state_ += coefficient_ * (x - state_);
    return state_;
  }
  float highPass(float x) { return x - lowPass(x); }

 private:
  float coefficient_;
  float state_ = 0.0f;
};

}  // namespace zd
