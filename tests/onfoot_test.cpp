#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "SwitchLog.h"
#include "game/level/FixedButton.h"
#include "game/level/FixedTouchField.h"
#include "game/level/GameplayManager.h"
#include "game/level/NewCharecterControls.h"
#include "game/level/ThridPersonInput.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerEvent.h"

using namespace zd;
using game::FixedButton;
using game::FixedTouchField;
using game::GameplayManager;
using game::NewCharecterControls;
using game::ThridPersonInput;
using Calls = std::vector<std::string>;

namespace {
// Compares axis by axis, so a failure names the coordinate that is off; eps is an absolute
// tolerance for each axis, not a limit on the distance.
void expectVec(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

class CharacterSwitchTest : public EngineFixture {
 protected:
  // The selection is static and outlives the engine. The last case below leaves it at 4, which
  // would switch no character in whatever test wakes a manager next, so it goes back to 1.
  void TearDown() override {
    GameplayManager::CurrentCharecterSelected = 1;
    EngineFixture::TearDown();
  }
};

TEST_F(CharacterSwitchTest, ShowsTheChosenCharacterOnWakeInTheOrderOneTwoThree) {
  // Within 1 to 3 each object gets exactly one call, logged even where it changes nothing:
  // "+Charecter1" appears although that object is already active. The values 0 and 4 lie just
  // outside the range and leave all three untouched.
  struct Case {
    int chosen;
    Calls switches;
    std::vector<bool> shown;  // with all three active in the scene
  } cases[] = {
      {1, {"+Charecter1", "-Charecter2", "-Charecter3"}, {true, false, false}},
      {2, {"-Charecter1", "+Charecter2", "-Charecter3"}, {false, true, false}},
      {3, {"-Charecter1", "-Charecter2", "+Charecter3"}, {false, false, true}},
      {0, {}, {true, true, true}},
      {4, {}, {true, true, true}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    SetUp();
    SwitchLog switches(*engine);
    GameplayManager::CurrentCharecterSelected = c.chosen;
    GameObject* chars[3] = {&object("Charecter1"), &object("Charecter2"), &object("Charecter3")};
    // The batch holds the wake back until endBatch. The manager switches characters as it wakes,
    // so its three references have to be set by then.
    engine->world.beginBatch();
    auto& manager = object("GameManager").addComponent<GameplayManager>();
    manager.Charecter1 = chars[0];
    manager.Charecter2 = chars[1];
    manager.Charecter3 = chars[2];
    engine->world.endBatch();  // wake
    EXPECT_EQ(switches.calls, c.switches);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(chars[i]->activeSelf(), c.shown[i]) << i;
  }
}

class HoldWalkTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    character = &object("Walker");
    character->addComponent<AnimationPlayer>();
    front = &object("Front");
    // At 100 units each way the targets are out of reach for the rate tests: their longest walk is
    // 60 frames of 0.2 s at 0.6 a second, 7.2 units, so reaching a target never cuts a distance
    // short.
    front->transform().setPosition({0, 0, 100});
    back = &object("Back");
    back->transform().setPosition({0, 0, -100});
    controls = &object("charecterui").addComponent<NewCharecterControls>();
    controls->Charecter = character;
    controls->FrontMoveTarget = front;
    controls->BackMoveTarget = back;
    frames(1);  // first frame: "Idle"
  }
  Transform& walker() { return character->transform(); }

  GameObject *character, *front, *back;
  NewCharecterControls* controls;
};

// 0.6 units and 15 degrees a second of game time: per frame at 60 fps 0.01 and 0.25; none
// while paused.
TEST_F(HoldWalkTest, RatesFollowGameTime) {
  struct Case {
    double dt;
    float timeScale;
  } cases[] = {{1.0 / 60, 1}, {1.0 / 30, 1}, {1.0 / 120, 1}, {1.0 / 60, 0}, {1.0 / 60, 0.5f}, {0.1, 2}};
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "dt " << c.dt << " scale " << c.timeScale);
    // The cases share one walker, and the expected values count from zero, so position and
    // rotation start over each time.
    walker().setPosition({0, 0, 0});
    walker().setRotation(Quat(1, 0, 0, 0));
    engine->clock.setTimeScale(c.timeScale);
    const float seconds = float(c.dt * c.timeScale);  // of game time, each frame
    controls->CarFrontMoveFunc();
    frames(60, c.dt);
    controls->CarFrontMoveStopFunc();
    EXPECT_NEAR(walker().position().z, 0.6f * 60 * seconds, 1e-4f);

    // Walking back starts from where the front walk ended: 60 frames forward less 30 back leaves
    // 30 frames' worth. The turns below add up the same way, 60 right less 20 left leaving 40.
    controls->CarBackMoveFunc();
    frames(30, c.dt);
    controls->CarBackMoveStopFunc();
    EXPECT_NEAR(walker().position().z, 0.6f * 30 * seconds, 1e-4f);

    controls->CarRightMoveFunc();
    frames(60, c.dt);
    controls->CarRightMoveStopFunc();
    EXPECT_NEAR(walker().localEulerAngles().y, 15.0f * 60 * seconds, 1e-2f);

    controls->CarLeftMoveFunc();
    frames(20, c.dt);
    controls->CarLeftMoveStopFunc();
    EXPECT_NEAR(walker().localEulerAngles().y, 15.0f * 40 * seconds, 1e-2f);
  }
}

TEST_F(HoldWalkTest, OppositeButtonsTogetherCancelOut) {
  controls->CarFrontMoveFunc();
  controls->CarBackMoveFunc();
  controls->CarRightMoveFunc();
  controls->CarLeftMoveFunc();
  frames(50);
  EXPECT_NEAR(walker().position().z, 0.0f, 1e-4f);
  // A rounding error just below zero would read as almost 360 in Euler angles; deltaAngle takes
  // the short way round and keeps it near 0.
  EXPECT_NEAR(deltaAngle(0, walker().localEulerAngles().y), 0.0f, 1e-2f);
}

TEST_F(HoldWalkTest, StopsExactlyOnATargetThatStaysBehind) {
  front->transform().setPosition({0, 0, 0.025f});
  controls->CarFrontMoveFunc();
  frames(2);
  EXPECT_NEAR(walker().position().z, 0.02f, 1e-6f);
  // A full third step would end at 0.03, past the target at 0.025. The step is cut to the 0.005
  // left, which lands on the target exactly, and the frames after it stay there although the
  // button is still held.
  frames(5);
  EXPECT_EQ(walker().position(), Vec3(0, 0, 0.025f));
}

TEST_F(HoldWalkTest, EveryPressPlaysWalkingAndEveryReleaseIdle) {
  auto& player = *character->getComponent<AnimationPlayer>();
  EXPECT_EQ(player.current(), "Idle");
  controls->CarFrontMoveFunc();
  EXPECT_EQ(player.current(), "Walking");
  // Animation follows the latest press or release, not the set of buttons still held, so it can
  // say "Idle" while the walker moves: ten frames at 0.01 give the 0.1 checked at the end.
  controls->CarRightMoveFunc();
  controls->CarRightMoveStopFunc();  // released while front is still held
  EXPECT_EQ(player.current(), "Idle");
  frames(10);
  EXPECT_NEAR(walker().position().z, 0.1f, 1e-4f);  // still walking
}

TEST_F(HoldWalkTest, MissingFrontTargetSkipsTheRestOfThatFrame) {
  controls->FrontMoveTarget.reset();
  controls->CarFrontMoveFunc();
  controls->CarRightMoveFunc();
  frames(10);
  EXPECT_NEAR(walker().localEulerAngles().y, 0.0f, 1e-4f);
  // Right has been held all along, but its turn comes after the front move in a frame and was
  // skipped with it. Once front is released the turn begins: 4 frames at 0.25 degrees make 1.
  controls->CarFrontMoveStopFunc();
  frames(4);
  EXPECT_NEAR(walker().localEulerAngles().y, 1.0f, 1e-3f);
}

// The field reports in TouchDist how far its source moved since the last sample; the first sample
// after a press is measured from the press position.
class TouchFieldTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    field = &object("TouchField").addComponent<FixedTouchField>();
    frames(1);
  }
  FixedTouchField* field;
};

TEST_F(TouchFieldTest, FollowsTheFingerWithThePointersIdElseTheMouse) {
  auto fingerAt = [](int f) { return Vec2(200 + 10 * f, 300 + 10 * f); };
  const Vec2 mouse{100, 100}, pressedAt{50, 50};
  struct Case {
    const char* what;
    std::vector<int> fingers;  // finger ids down, in list order
    int pointerId;
    Vec2 source;  // where the field should read from
  } cases[] = {
      {"mouse pointer", {}, -1, mouse},
      {"the only touch", {4}, 4, fingerAt(4)},
      {"finger 7, second in the list", {3, 7}, 7, fingerAt(7)},
      {"finger 0, first of three", {0, 5, 9}, 0, fingerAt(0)},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    auto& in = engine->input;
    in.mouseMove(mouse);
    for (int f : c.fingers) in.touch(f, TouchPhase::Began, fingerAt(f));
    field->onPointerDown(PointerEvent{c.pointerId, pressedAt});
    frames(1);
    EXPECT_EQ(field->TouchDist, c.source - pressedAt);
    // Everything moves on by (5, 7): the field keeps tracking its source.
    in.mouseMove(mouse + Vec2(5, 7));
    for (int f : c.fingers) in.touch(f, TouchPhase::Moved, fingerAt(f) + Vec2(5, 7));
    frames(1);
    EXPECT_EQ(field->TouchDist, Vec2(5, 7));
    field->onPointerUp(PointerEvent{c.pointerId, {0, 0}});
    frames(1);
    EXPECT_EQ(field->TouchDist, Vec2(0, 0));
    EXPECT_FALSE(field->Pressed);
  }
}

// The joystick's finger down first, the look finger on the field second: lifting the
// joystick's finger shifts the touch list but not the finger the field follows.
TEST_F(TouchFieldTest, AnotherFingerLiftingLeavesTheFieldOnItsOwn) {
  auto& in = engine->input;
  // Far from both fingers, so that falling back to the mouse would show up as a jump of (-880,
  // -380) instead of zero.
  in.mouseMove({20, 20});
  in.touch(0, TouchPhase::Began, {150, 150});
  in.touch(1, TouchPhase::Began, {900, 400});
  field->onPointerDown(PointerEvent{1, {900, 400}});
  frames(1);
  in.touch(0, TouchPhase::Ended, {150, 150});
  field->onPointerUp(PointerEvent{0, {150, 150}});  // not its finger
  frames(1);
  EXPECT_TRUE(field->Pressed);
  EXPECT_EQ(field->TouchDist, Vec2(0, 0));
  in.touch(1, TouchPhase::Moved, {910, 400});
  frames(1);
  EXPECT_EQ(field->TouchDist, Vec2(10, 0));
  // Its own finger gone without an up on the field (lifted over another element): let go.
  in.touch(1, TouchPhase::Ended, {930, 400});
  frames(2);
  EXPECT_FALSE(field->Pressed);
  EXPECT_EQ(field->TouchDist, Vec2(0, 0));
}

TEST(FixedButtonTest, PressedBetweenPointerDownAndUp) {
  // Needs no engine and no frames, because the handlers change Pressed at once.
  FixedButton b;
  EXPECT_FALSE(b.Pressed);
  b.onPointerDown(PointerEvent{0, {1, 1}});
  EXPECT_TRUE(b.Pressed);
  b.onPointerUp(PointerEvent{0, {1, 1}});
  EXPECT_FALSE(b.Pressed);
}

class ThirdPersonViewTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    field = &object("TouchField").addComponent<FixedTouchField>();
    camera = &object("MainCamera");
    camera->addComponent<Camera>();
    character = &object("Walker");
    character->transform().setPosition({5, 1, -3});
    // The view is handed the touch field but no camera, so it finds that one itself; the camera
    // object is made before it.
    view = &character->addComponent<ThridPersonInput>();
    view->TouchField = field;
    frames(1);
  }
  // Turns the view by dx pixels in a single frame. The press is at 0 and the pointer moves before
  // the frame runs, so the first sample is the whole dx. Releasing at the end matters for the next
  // call: its move back to 0 then happens with the field let go and is not taken for a drag.
  void drag(float dx) {
    engine->input.mouseMove({0, 0});
    field->onPointerDown(PointerEvent{-1, {0, 0}});
    engine->input.mouseMove({dx, 0});
    frames(1);  // the field samples the drag, the view turns by it
    field->onPointerUp(PointerEvent{-1, {0, 0}});
  }
  // The aim is 2 units above the character's position; a right vector without a y part means that
  // the camera does not roll.
  void expectLooksAtAboveCharacter() {
    Vec3 target = character->transform().position() + Vec3(0, 2, 0);
    Vec3 c = camera->transform().position();
    expectVec(camera->transform().forward(), glm::normalize(target - c));
    EXPECT_NEAR(camera->transform().right().y, 0, 1e-5f);
  }
  FixedTouchField* field;
  GameObject *camera, *character;
  ThridPersonInput* view;
};

TEST_F(ThirdPersonViewTest, CameraOrbitsBehindAndAboveByTheHorizontalDrag) {
  Vec3 p{5, 1, -3};
  expectVec(camera->transform().position(), p + Vec3(0, 3, 4));
  expectLooksAtAboveCharacter();

  drag(10);  // 10 px at 0.2 degrees a pixel
  expectVec(camera->transform().position(), p + angleAxis(2, kUp) * Vec3(0, 3, 4));

  // The angle adds up over drags: 440 × 0.2 = 88 degrees on top of the 2 so far. A quarter turn
  // about the up axis takes the offset (0, 3, 4) to (4, 3, 0).
  drag(440);  // 90 degrees in all
  expectVec(camera->transform().position(), p + Vec3(4, 3, 0));
  expectLooksAtAboveCharacter();

  // Without a drag the angle stays at 90 degrees and the same offset is applied to the character's
  // new position.
  character->transform().setPosition({0, 0, 0});
  frames(1);
  expectVec(camera->transform().position(), Vec3(4, 3, 0));
}

TEST_F(ThirdPersonViewTest, VerticalDragDoesNotTurnTheOrbit) {
  engine->input.mouseMove({0, 0});
  field->onPointerDown(PointerEvent{-1, {0, 0}});
  // Were the vertical part used like the horizontal one, 300 px would turn the orbit by 60
  // degrees.
  engine->input.mouseMove({0, 300});
  frames(1);
  expectVec(camera->transform().position(), Vec3(5, 1, -3) + Vec3(0, 3, 4));
}
