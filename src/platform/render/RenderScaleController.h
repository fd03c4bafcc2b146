#pragma once
#include <array>

namespace zd {

// Picks the render scale of the 3D view from the frame-to-frame times: a step down as soon as a
// window of frames runs long, a step up only after a run of calm windows, and a step up that
// proves too much is tried again only after twice as long. So the scale settles where frames
// keep to the budget without swinging between two steps.
class RenderScaleController {
 public:
  static constexpr std::array<float, 6> kSteps{1.0f, 0.85f, 0.7f, 0.6f, 0.5f, 0.4f};
  static constexpr int kWindow = 20;         // frames judged together
  static constexpr int kLongFramesDown = 3;  // this many long frames in a window: a step down
  static constexpr int kFirstCalmWindows = 8;
  static constexpr int kMostCalmWindows = 64;

  explicit RenderScaleController(double budgetSeconds = 1.0 / 60) : budget_(budgetSeconds) {}

  // Starts at the largest step whose view has at most `pixels` pixels of a screen of `screenPixels`.
  void startWithin(double screenPixels, double pixels);
  // One frame's time since the one before; true when the scale changed.
  bool addFrame(double seconds);
  float scale() const { return kSteps[step_]; }
  int step() const { return step_; }

 private:
  double budget_;
  int step_ = 0;
  int frames_ = 0, longFrames_ = 0;
  int calmWindows_ = 0;
  int calmNeeded_ = kFirstCalmWindows;
  bool probing_ = false;  // the last change was a step up, not yet shown to hold
};

}  // namespace zd
