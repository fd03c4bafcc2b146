#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/controls/ThirdPersonCharacterControl.h"
#include "platform/controls/VirtualJoystick.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

using namespace zd;

namespace {
void expectVec(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

class JoystickTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine->world.beginBatch();
    pad = &object("Joystick");
    auto& rect = pad->addComponent<RectTransform>();
    rect.anchor = {0, 0};
    rect.size = {240, 240};
    pad->transform().setLocalPosition({200, 200, 0});  // centre at (200, 200) on a 1280×720 screen
    stick = &pad->addComponent<VirtualJoystick>();
    knob = &object("Knob", pad);
    stick->handle = knob;
    engine->world.endBatch();
    frames(1);
  }
  // A press and a release go both to the raw touch input and to the UI pointers, while a move goes
  // to the touch input alone. The id 3 has to be the same in both, as it ties the moves to the
  // press.
  void finger(TouchPhase phase, Vec2 p) {
    engine->input.touch(3, phase, p);
    if (phase == TouchPhase::Began) engine->pointers.pointerDown(3, p);
    if (phase == TouchPhase::Ended) engine->pointers.pointerUp(3, p);
  }
  GameObject *pad, *knob;
  VirtualJoystick* stick;
};

TEST_F(JoystickTest, FingerDeflectionFeedsHorAndVerClampedToTheCircle) {
  finger(TouchPhase::Began, {200, 200});
  frames(1);
  EXPECT_EQ(Input::getAxis("Hor"), 0.0f);
  struct Case {
    Vec2 at;
    Vec2 axes;
  } cases[] = {
      {{240, 200}, {0.5f, 0}},          {{200, 120}, {0, -1}}, {{200, 400}, {0, 1}},  // past the rim: clamped
      {{300, 300}, {0.7071f, 0.7071f}}, {{204, 200}, {0, 0}},                         // inside the dead zone
  };
  for (auto& c : cases) {
    finger(TouchPhase::Moved, c.at);
    frames(1);
    EXPECT_NEAR(Input::getAxis("Hor"), c.axes.x, 1e-3f);
    EXPECT_NEAR(Input::getAxis("Ver"), c.axes.y, 1e-3f);
  }
  finger(TouchPhase::Moved, {240, 200});
  frames(1);
  expectVec(knob->transform().localPosition(), {40, 0, 0});
  finger(TouchPhase::Ended, {240, 200});
  EXPECT_EQ(Input::getAxis("Hor"), 0.0f);
  expectVec(knob->transform().localPosition(), {0, 0, 0});
}

TEST_F(JoystickTest, SwitchedOffWhileHeldLetsGo) {
  finger(TouchPhase::Began, {200, 200});
  finger(TouchPhase::Moved, {200, 280});
  frames(1);
  ASSERT_NEAR(Input::getAxis("Ver"), 1, 1e-3f);
  // No finger is lifted here, so switching the joystick off has to clear the axis itself, or the
  // character would walk on.
  pad->setActive(false);
  EXPECT_EQ(Input::getAxis("Ver"), 0.0f);
}

TEST_F(JoystickTest, MousePointerDrivesItToo) {
  engine->input.mouseMove({200, 200});
  // Pointer -1 is the mouse, whose position comes from mouseMove() instead of a touch. 40 px to
  // the left of the centre gives -0.5.
  engine->pointers.pointerDown(-1, {200, 200});
  engine->input.mouseMove({160, 200});
  frames(1);
  EXPECT_NEAR(Input::getAxis("Hor"), -0.5f, 1e-3f);
  engine->pointers.pointerUp(-1, {160, 200});
  EXPECT_EQ(Input::getAxis("Hor"), 0.0f);
}

class CharacterControlTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    solid("Ground", {0, -0.5f, 0}, Collider::Shape::Box, {200, 1, 200});
    camera = &object("Camera");
    camera->addComponent<Camera>();
    walker = &object("Walker");
    walker->addComponent<AnimationPlayer>();
    control = &walker->addComponent<ThirdPersonCharacterControl>();
    frames(5);  // settle on the ground
  }
  void lookAlong(Vec3 dir) {
    camera->transform().setPosition(walker->transform().position() - dir * 5.0f + Vec3(0, 3, 0));
    camera->transform().setRotation(lookRotation(dir + Vec3(0, -0.4f, 0)));
  }
  void stick(float h, float v) {
    engine->input.setAxis("Hor", h);
    engine->input.setAxis("Ver", v);
  }
  GameObject *camera, *walker;
  ThirdPersonCharacterControl* control;
};

TEST_F(CharacterControlTest, WalksWhereTheCameraLooksAndFacesTheWay) {
  EXPECT_TRUE(control->grounded());
  EXPECT_NEAR(walker->transform().position().y, 0, 0.05f);
  lookAlong({1, 0, 0});  // the camera looks along +X: "up" on the stick goes +X
  stick(0, 1);
  frames(60);  // a second at 3 m/s
  Vec3 p = walker->transform().position();
  EXPECT_NEAR(p.x, 3, 0.1f);
  EXPECT_NEAR(p.z, 0, 0.01f);
  expectVec(walker->transform().forward(), {1, 0, 0}, 1e-2f);
  stick(1, 0);  // right of a camera looking +X is -Z
  frames(60);
  EXPECT_NEAR(walker->transform().position().z, -3, 0.1f);
  EXPECT_EQ(walker->getComponent<AnimationPlayer>()->current(), "Walking");
  stick(0, 0);
  frames(1);
  EXPECT_EQ(walker->getComponent<AnimationPlayer>()->current(), "Idle");
}

TEST_F(CharacterControlTest, SlidesAlongAWallInsteadOfPassingThrough) {
  solid("Wall", {0, 1.5f, 2}, Collider::Shape::Box, {20, 3, 0.4f});  // face at z = 1.8
  lookAlong({0, 0, 1});
  stick(0.5f, 1);  // into the wall at a slant
  frames(120);
  Vec3 p = walker->transform().position();
  EXPECT_LT(p.z, 1.8f - control->radius + 0.05f);
  EXPECT_GT(p.z, 1.8f - control->radius - 0.1f);
  EXPECT_GT(p.x, 1.0f);  // kept moving along it
}

TEST_F(CharacterControlTest, ClimbsALowStep) {
  solid("Step", {0, 0.1f, 3}, Collider::Shape::Box, {4, 0.2f, 2});
  lookAlong({0, 0, 1});
  stick(0, 1);
  frames(70);
  EXPECT_NEAR(walker->transform().position().y, 0.2f, 0.05f);  // on top of the step
  EXPECT_TRUE(control->grounded());
}

TEST_F(CharacterControlTest, FallsUnderGravityAndLands) {
  walker->transform().setPosition({10, 5, 10});
  frames(2);
  EXPECT_FALSE(control->grounded());
  frames(60);
  EXPECT_NEAR(walker->transform().position().y, 0, 0.05f);
  EXPECT_TRUE(control->grounded());
}
