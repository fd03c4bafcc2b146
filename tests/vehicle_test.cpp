#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/controls/DrivingControls.h"
#include "platform/physics/DrivableCar.h"

using namespace zd;

class VehicleTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    solid("Ground", {0, -0.5f, 0}, Collider::Shape::Box, {400, 1, 400});
    steps(1);
  }

  // Everything is set between beginBatch and endBatch, so the car is complete when the batch
  // closes. The collider spans 0.4 to 1.2 above the origin, which leaves room for the springs
  // below it.
  GameObject& car(const std::string& name, Vec3 position, bool active = true) {
    engine->world.beginBatch();
    GameObject& o = object(name);
    o.transform().setPosition(position);
    o.setActive(active);
    auto& rb = o.addComponent<Rigidbody>();
    rb.mass = 1200;
    auto& c = o.addComponent<Collider>();
    c.center = {0, 0.8f, 0};
    c.size = {1.8f, 0.8f, 4.2f};
    o.addComponent<DrivableCar>();
    engine->world.endBatch();
    return o;
  }
  void hold(float throttle, float steer) {
    engine->input.setAxis("Throttle", throttle);
    engine->input.setAxis("Steer", steer);
  }
};

TEST_F(VehicleTest, ThrottleDrivesForwardAndTheCarStaysUpright) {
  GameObject& c = car("Car", {0, 0.3f, 0});
  steps(50);  // settle on the springs
  float restY = c.transform().position().y;
  hold(1, 0);
  // Three seconds: at 5 m/s² that gives about 22 m and 15 m/s, a little above the limits checked
  // below.
  steps(150);
  Vec3 p = c.transform().position();
  EXPECT_GT(p.z, 20.0f);  // about 5 m/s² from standstill
  EXPECT_NEAR(p.x, 0.0f, 0.5f);
  EXPECT_NEAR(p.y, restY, 0.15f);
  EXPECT_GT(c.transform().up().y, 0.98f);
  EXPECT_GT(c.getComponent<DrivableCar>()->forwardSpeed(), 10.0f);
}

TEST_F(VehicleTest, SteerRightTurnsTowardsPlusX) {
  GameObject& c = car("Car", {0, 0.3f, 0});
  steps(25);
  hold(1, 1);
  steps(100);
  EXPECT_GT(c.transform().position().x, 3.0f);
  EXPECT_GT(c.transform().forward().x, 0.3f);
  EXPECT_GT(c.getComponent<DrivableCar>()->steering(), 0.0f);
}

TEST_F(VehicleTest, BrakeStopsThenReverses) {
  GameObject& c = car("Car", {0, 0.3f, 0});
  auto& drive = *c.getComponent<DrivableCar>();
  steps(25);
  hold(1, 0);
  steps(100);
  ASSERT_GT(drive.forwardSpeed(), 8.0f);
  hold(-1, 0);
  int stepsToStop = 0;
  // The cap of 500 steps keeps a car that never slows from hanging the test.
  while (drive.forwardSpeed() > 0.5f && stepsToStop < 500) {
    steps(1);
    ++stepsToStop;
  }
  EXPECT_LT(stepsToStop, 150);  // under three seconds from highway speed
  // The throttle is still at -1, so the same input that braked now drives the car backwards.
  steps(100);
  EXPECT_LT(drive.forwardSpeed(), -2.0f);
  EXPECT_GE(drive.forwardSpeed(), -drive.maxReverseSpeed - 0.5f);
}

TEST_F(VehicleTest, InactiveCarDoesNothingAndActivatedOneStartsWhereItIsPlaced) {
  GameObject& c = car("Car", {0, 0.3f, 0}, false);
  hold(1, 0);
  steps(50);
  EXPECT_EQ(c.transform().position(), Vec3(0, 0.3f, 0));
  EXPECT_EQ(physics().bodyCount(), 1u);  // the ground alone
  // Moved while it has no body, so activation has to build the body from the transform as it is
  // then.
  c.transform().setPosition({20, 0.3f, 20});
  c.setActive(true);
  EXPECT_EQ(DrivableCar::active(), c.getComponent<DrivableCar>());
  steps(100);
  EXPECT_NEAR(c.transform().position().x, 20.0f, 0.5f);
  EXPECT_GT(c.transform().position().z, 25.0f);
}

// Being activated last is what counts. When that car is switched off, control falls back to the
// first one, which stayed active throughout.
TEST_F(VehicleTest, OnlyTheLatestActivatedCarHearsTheControls) {
  GameObject& first = car("First", {0, 0.3f, 0});
  GameObject& second = car("Second", {10, 0.3f, 0}, false);
  second.setActive(true);
  hold(1, 0);
  steps(100);
  EXPECT_NEAR(first.transform().position().z, 0.0f, 0.3f);
  EXPECT_GT(second.transform().position().z, 8.0f);
  second.setActive(false);
  EXPECT_EQ(DrivableCar::active(), first.getComponent<DrivableCar>());
}

TEST_F(VehicleTest, HoldButtonsFeedTheAxesUntilReleasedOrSwitchedOff) {
  GameObject& pad = object("controls");
  auto& controls = pad.addComponent<DrivingControls>();
  controls.AccelerateDown();
  controls.LeftDown();
  EXPECT_EQ(Input::getAxis("Throttle"), 1.0f);
  EXPECT_EQ(Input::getAxis("Steer"), -1.0f);
  // Opposite buttons add up: 1 for the accelerator and -1 for the brake give 0, and letting go of
  // the accelerator leaves -1.
  controls.BrakeDown();
  EXPECT_EQ(Input::getAxis("Throttle"), 0.0f);
  controls.AccelerateUp();
  EXPECT_EQ(Input::getAxis("Throttle"), -1.0f);
  // Brake and left are still held here, so switching off must clear both axes without any release
  // call.
  pad.setActive(false);
  EXPECT_EQ(Input::getAxis("Throttle"), 0.0f);
  EXPECT_EQ(Input::getAxis("Steer"), 0.0f);
}

TEST_F(VehicleTest, KeyboardDrivesTheActiveCar) {
  GameObject& c = car("Car", {0, 0.3f, 0});
  steps(10);
  engine->input.keyDown('w');
  steps(100);
  EXPECT_GT(c.transform().position().z, 8.0f);
}
