#include "platform/render/RenderScaleController.h"

#include <algorithm>

namespace zd {

namespace {
constexpr double kLong = 1.25;  // a frame over this many budgets is long: a display refresh was missed
constexpr double kStall = 3;    // over this many, a stall (a scene loading), which no scale would help
}  // namespace

void RenderScaleController::startWithin(double screenPixels, double pixels) {
  step_ = 0;
  while (step_ + 1 < int(kSteps.size()) && screenPixels * kSteps[step_] * kSteps[step_] > pixels) ++step_;
}

bool RenderScaleController::addFrame(double seconds) {
  if (seconds <= 0) return false;  // a frame drawn out of turn (the page hidden)
  if (seconds > budget_ * kStall) return false;
  if (seconds > budget_ * kLong) ++longFrames_;
  if (++frames_ < kWindow) return false;
  const int longFrames = longFrames_;
  frames_ = longFrames_ = 0;
  if (longFrames >= kLongFramesDown) {
    calmWindows_ = 0;
    if (probing_) calmNeeded_ = std::min(calmNeeded_ * 2, kMostCalmWindows);
    probing_ = false;
    if (step_ + 1 >= int(kSteps.size())) return false;
    ++step_;
    return true;
  }
  if (longFrames > 0) {
    calmWindows_ = 0;
    return false;
  }
  probing_ = false;
  if (++calmWindows_ < calmNeeded_ || step_ == 0) return false;
  calmWindows_ = 0;
  --step_;
  probing_ = true;
  return true;
}

}  // namespace zd
