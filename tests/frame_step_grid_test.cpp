#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/time/FrameStepGrid.h"

using zd::FrameStepGrid;

namespace {

struct Display {
  const char* name;
  double hz;
  double jitter;                     // each frame's timestamp off its vsync by up to this much
  std::map<int, int> stepsInQuanta;  // every step the grid may give, in quanta
};

}  // namespace

// Frames timed off a display's vsync by a little, as a browser's animation frames come: the game
// gets whole quanta, the very same step frame after frame where the rate allows it, and never
// more than half a quantum from the real clock.
TEST(FrameStepGrid, GivesRepeatingWholeQuantaThatKeepPaceWithTheClock) {
  const double q = FrameStepGrid::kQuantum;
  const Display displays[] = {
      {"60 Hz", 60, 0.001, {{4, 0}}},
      {"120 Hz", 120, 0.0008, {{2, 0}}},
      {"90 Hz", 90, 0.0005, {{2, 0}, {3, 0}}},
  };
  for (const Display& d : displays) {
    FrameStepGrid grid;
    double real = 0, game = 0, last = 0;
    std::map<int, int> seen;
    uint32_t noise = 12345;
    for (int frame = 1; frame <= 10800; ++frame) {
      noise = noise * 1103515245u + 12345u;
      const double stamp = frame / d.hz + d.jitter * (double(noise >> 8) / double(1u << 24) * 2 - 1);
      const double step = grid.step(stamp - last);
      real += stamp - last;
      last = stamp;
      game += step;
      const double quanta = step / q;
      ASSERT_EQ(step, std::round(quanta) * q) << d.name << ", frame " << frame << ": a whole number of quanta";
      ++seen[int(std::round(quanta))];
      ASSERT_LE(std::abs(real - game), q / 2 + 1e-9) << d.name << ", frame " << frame;
    }
    for (auto& [quanta, count] : seen) EXPECT_TRUE(d.stepsInQuanta.count(quanta)) << d.name << ": a step of " << quanta;
  }
}

TEST(FrameStepGrid, AStallIsGivenWholeAndAFrameBackwardsNothing) {
  FrameStepGrid grid;
  const double q = FrameStepGrid::kQuantum;
  EXPECT_EQ(grid.step(0.1), 24 * q);
  EXPECT_EQ(grid.step(-0.5), 0.0) << "a clock that went back gives no time";
  EXPECT_EQ(grid.step(1.0 / 60), 4 * q) << "nor takes any from the next frame";
  EXPECT_EQ(grid.step(0), 0.0);
}
