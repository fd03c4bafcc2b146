#include <gtest/gtest.h>

#include "platform/core/Math.h"

using namespace zd;

namespace {
void expectVec(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Conventions, YawTurnsForwardTowardsRight) {
  expectVec(eulerToRotation({0, 90, 0}) * kForward, kRight);
  expectVec(eulerToRotation({0, 90, 0}) * Vec3(0, 3, 4), Vec3(4, 3, 0));
}

TEST(Conventions, PositivePitchTiltsForwardDown) { expectVec(eulerToRotation({90, 0, 0}) * kForward, Vec3(0, -1, 0)); }

TEST(Conventions, EulerOrderIsZThenXThenY) {
  Vec3 e{30, 40, 50};
  Quat expected = angleAxis(40, kUp) * angleAxis(30, kRight) * angleAxis(50, kForward);
  Quat q = eulerToRotation(e);
  EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-5f);
}

TEST(Conventions, EulerReadsBackInZeroTo360) {
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},    {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, -30}, {350, 340, 330}},
      {{0, 370, 0}, {0, 10, 0}}, {{45, 200, 0}, {45, 200, 0}}, {{359, 0, 0}, {359, 0, 0}},
  };
  for (auto& c : cases) {
    Vec3 e = rotationToEuler(eulerToRotation(c.in));
    expectVec(e, c.out, 1e-2f);
    EXPECT_GE(e.x, 0);
    EXPECT_LT(e.y, 360);
  }
}

TEST(Conventions, LookRotationTurnsForwardOntoDirection) {
  for (Vec3 dir : {Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(3, -2, 5), Vec3(0, 1, 0.001f)}) {
    Quat q = lookRotation(dir);
    expectVec(q * kForward, glm::normalize(dir));
  }
  Quat level = lookRotation({1, 0, 1});
  EXPECT_NEAR((level * kRight).y, 0, 1e-5f);  // no roll for a level look
  EXPECT_NEAR((level * kUp).y, 1, 1e-5f);
  Quat none = lookRotation({0, 0, 0});
  EXPECT_FLOAT_EQ(none.w, 1);
}

TEST(MathHelpers, MoveTowardsNeverOvershoots) {
  expectVec(moveTowards({0, 0, 0}, {1, 0, 0}, 0.25f), {0.25f, 0, 0});
  expectVec(moveTowards({0, 0, 0}, {1, 0, 0}, 5), {1, 0, 0});
  expectVec(moveTowards({1, 1, 1}, {1, 1, 1}, 0.1f), {1, 1, 1});
}

TEST(MathHelpers, LerpClampsItsFraction) {
  EXPECT_FLOAT_EQ(lerp(2, 4, 0.5f), 3);
  EXPECT_FLOAT_EQ(lerp(2, 4, 7), 4);
  EXPECT_FLOAT_EQ(lerp(2, 4, -1), 2);
  EXPECT_FLOAT_EQ(lerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
}

TEST(MathHelpers, SmoothDampAngleSettlesOnTarget) {
  float v = 0, a = 0;
  for (int i = 0; i < 600; ++i) a = smoothDampAngle(a, 90, v, 0.03f, 1.0f / 60);
  EXPECT_NEAR(a, 90, 1e-3f);
}
