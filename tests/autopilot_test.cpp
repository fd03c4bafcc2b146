/*
 * Runs a whole engine on Level1 and checks that the self-driving module moves the car through the
 * on-screen controls. Each test begins with a boarded car and an idle pilot, then steps the engine
 * by a fixed number of frames. Results are read from the buttons' pressed state, the Throttle axis
 * and the car. Order matters in the setup: the level must be running before a car is boarded, and
 * one must be boarded before it is looked up as active.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "game/level/CarsActivate.h"
#include "game/level/CoinCollection.h"
#include "game/level/RoadAutopilot.h"
#include "platform/input/Input.h"
#include "platform/physics/DrivableCar.h"
#include "platform/ui/Button.h"

using namespace zd;

// The autopilot on Level1 with car 1 boarded: it drives only by holding the on-screen
// buttons, so with the buttons gone it can do nothing.
class AutopilotTest : public EngineFixture {
 protected:
  void SetUp() override {
    makeEngine(ZDRIVE_CONTENT_DIR);
    engine->start("Level1");
    frames(2);
    ASSERT_TRUE(engine->callMethod("CarsActivate", "playerbike1btn"));
    frames(2);
    car = DrivableCar::active();
    ASSERT_TRUE(car);
    pilot = engine->module<game::RoadAutopilot>();
    ASSERT_TRUE(pilot);
  }
  // Both are static and would carry over into the next test, so they are cleared before the base
  // teardown.
  void TearDown() override {
    game::CarsActivate::instance.reset();
    game::CoinCollection::Instance.reset();
    EngineFixture::TearDown();
  }
  bool held(const std::string& name) {
    GameObject* o = engine->world.findByPath("Canvas/controls/" + name, 1);
    return o && o->getComponent<Button>()->pressed();
  }

  DrivableCar* car;
  game::RoadAutopilot* pilot;
};

TEST_F(AutopilotTest, IdleUntilEngaged) {
  frames(60);
  EXPECT_FALSE(pilot->engaged());
  EXPECT_NEAR(car->forwardSpeed(), 0, 0.1);
  EXPECT_FALSE(held("Accelerate"));
}

TEST_F(AutopilotTest, DrivesByHoldingTheButtonsAndTurnsOntoTheRoad) {
  pilot->engage();
  frames(2);
  EXPECT_TRUE(held("Accelerate"));
  EXPECT_EQ(Input::getAxis("Throttle"), 1);
  bool steeredLeft = false;
  for (int i = 0; i < 360; ++i) {
    frames(1);
    // Latched, since the button may be released again before the loop ends.
    steeredLeft |= held("Left");
  }
  EXPECT_TRUE(steeredLeft) << "the road lies to the left of the garage";
  Vec3 p = car->transform().position();
  EXPECT_GT(p.z, 80);
  EXPECT_LT(std::abs(p.x), 3) << "on the road's centre line";
}

TEST_F(AutopilotTest, WithoutTheDrivingButtonsTheCarStaysPut) {
  engine->world.findByPath("Canvas/controls", 1)->setActive(false);
  pilot->engage();
  frames(120);
  EXPECT_NEAR(car->forwardSpeed(), 0, 0.1);
  EXPECT_EQ(Input::getAxis("Throttle"), 0);
}
