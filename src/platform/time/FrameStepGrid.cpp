#include "platform/time/FrameStepGrid.h"

#include <cmath>

namespace zd {

double FrameStepGrid::step(double seconds) {
  owed_ += seconds > 0 ? seconds : 0;
  const double quanta = std::floor(owed_ / kQuantum + 0.5);
  const double given = quanta * kQuantum;
  owed_ -= given;
  return given;
}

}  // namespace zd
