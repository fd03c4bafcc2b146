// How the 3D view's render scale follows the frame times: down at once when frames run long,
// up only after calm, and a failed step up waits longer before the next try.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/RenderScaleController.h"

using namespace zd;

namespace {

constexpr double kShort = 1.0 / 60, kLong = 1.0 / 30;
constexpr int kWindow = RenderScaleController::kWindow;

// Runs `windows` windows, each with `longFrames` long frames; the steps after each window.
std::vector<int> run(RenderScaleController& c, int windows, int longFrames) {
  std::vector<int> steps;
  for (int w = 0; w < windows; ++w) {
    for (int f = 0; f < kWindow; ++f) c.addFrame(f < longFrames ? kLong : kShort);
    steps.push_back(c.step());
  }
  return steps;
}

TEST(RenderScale, StepsDownWhileFramesRunLongAndStopsAtTheLowest) {
  RenderScaleController c;
  EXPECT_EQ(run(c, 7, kWindow), (std::vector<int>{1, 2, 3, 4, 5, 5, 5}));
  EXPECT_FLOAT_EQ(c.scale(), RenderScaleController::kSteps.back());
}

TEST(RenderScale, AFewLongFramesOrAStallAreNotEnoughToStepDown) {
  struct Case {
    const char* what;
    std::vector<double> frames;
  };
  std::vector<double> twoLong(kWindow, kShort), stall(kWindow, kShort), hidden(kWindow, kShort);
  twoLong[3] = twoLong[9] = kLong;
  stall[5] = 0.1;
  hidden[0] = 0;                              // a frame drawn while the page hides: no time of its own
  std::vector<double> loading(kWindow, 0.2);  // a scene loading: stalls, not a slow view
  for (const Case& k : {Case{"two long frames", twoLong}, Case{"a stall", stall}, Case{"a hidden page's frame", hidden},
                        Case{"a scene loading", loading}}) {
    SCOPED_TRACE(k.what);
    RenderScaleController c;
    for (int w = 0; w < 3; ++w)
      for (double s : k.frames) EXPECT_FALSE(c.addFrame(s));
    EXPECT_EQ(c.step(), 0);
  }
}

TEST(RenderScale, StepsUpAfterCalmAndAFailedStepUpWaitsTwiceAsLong) {
  RenderScaleController c;
  run(c, 2, kWindow);  // down to step 2
  ASSERT_EQ(c.step(), 2);
  int calm = RenderScaleController::kFirstCalmWindows;
  std::vector<int> steps = run(c, calm, 0);
  EXPECT_EQ(steps[calm - 2], 2) << "up too early";
  EXPECT_EQ(steps[calm - 1], 1);
  run(c, 1, kWindow);  // the step up was too much: back down
  ASSERT_EQ(c.step(), 2);
  steps = run(c, 2 * calm, 0);
  EXPECT_EQ(steps[2 * calm - 2], 2) << "tried again before twice the wait";
  EXPECT_EQ(steps[2 * calm - 1], 1);
  // A step up that holds keeps the wait where it is.
  run(c, 1, 0);
  steps = run(c, 2 * calm, 0);
  EXPECT_EQ(steps[2 * calm - 1], 0);
}

TEST(RenderScale, StartsAtTheLargestStepWithinAPixelBudget) {
  struct Case {
    double screen, budget;
    int step;
  };
  for (const Case& k : {Case{1280.0 * 720, 1280.0 * 720, 0}, Case{1830.0 * 824, 1280.0 * 720, 2},
                        Case{2745.0 * 1236, 1280.0 * 720, 4}, Case{8000.0 * 8000, 1.0, 5}}) {
    RenderScaleController c;
    c.startWithin(k.screen, k.budget);
    EXPECT_EQ(c.step(), k.step) << k.screen;
  }
}

}  // namespace
