#pragma once

namespace zd {

// A window's frame time step, on a grid of kQuantum seconds: what a step rounds off is carried
// into the next, so the game keeps pace with the real clock, and a steady display (60 or 120 Hz)
// gives the very same step frame after frame. A recorded run keeps each frame's step, and steps
// that repeat pack to almost nothing: a phone's minutes fit in a link.
class FrameStepGrid {
 public:
  static constexpr double kQuantum = 1.0 / 240;

  double step(double seconds);

 private:
  double owed_ = 0;  // real time not yet given to the game, within half a quantum
};

}  // namespace zd
