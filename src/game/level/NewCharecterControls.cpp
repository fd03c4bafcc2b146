/*
 * Walks and turns a character from four held-button flags. The press and release handlers go
 * through `hold`, which stores the flag and starts the matching clip, while `update` reads the
 * flags each frame and does the moving. The flags are independent of one another, so walking and
 * turning can happen in the same frame.
 */
#include "game/level/NewCharecterControls.h"

#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Math.h"
#include "platform/time/Clock.h"

namespace game {

using namespace zd;

void NewCharecterControls::start() { AnimationPlayer::of(*Charecter).play("Idle"); }

void NewCharecterControls::update() {
  Transform& t = Charecter->transform();
  // Both scale with game time: a frame of 0.02 s gives a step of 0.012 units and a turn of 0.3
  // degrees.
  float step = kWalkSpeed * Time::deltaTime(), angle = kTurnSpeed * Time::deltaTime();
  // The direction comes from where the target object stands, not from the way the character faces.
  if (CarFrontMove == 1) t.setPosition(moveTowards(t.position(), FrontMoveTarget->transform().position(), step));
  if (CarBackMove == 1) t.setPosition(moveTowards(t.position(), BackMoveTarget->transform().position(), step));
  if (CarRightMove == 1) turn(angle);
  // With both turn buttons held, the two equal and opposite turns cancel out.
  if (CarLeftMove == 1) turn(-angle);
}

// Reads the local angles and writes the world rotation; the two agree without a turned parent.
void NewCharecterControls::turn(float degrees) {
  Transform& t = Charecter->transform();
  Vec3 e = t.localEulerAngles();
  // Only the yaw changes; pitch and roll are written back as they were read.
  t.setRotation(eulerToRotation({e.x, e.y + degrees, e.z}));
}

// Takes the flag by reference so that one body serves all four. The clip starts here, on the press
// or release, and not in `update`, which would start it again every frame.
void NewCharecterControls::hold(int32_t& flag, int32_t value, const char* clip) {
  flag = value;
  AnimationPlayer::of(*Charecter).play(clip);
}

void NewCharecterControls::CarFrontMoveFunc() { hold(CarFrontMove, 1, "Walking"); }
void NewCharecterControls::CarFrontMoveStopFunc() { hold(CarFrontMove, 0, "Idle"); }
void NewCharecterControls::CarBackMoveFunc() { hold(CarBackMove, 1, "Walking"); }
void NewCharecterControls::CarBackMoveStopFunc() { hold(CarBackMove, 0, "Idle"); }
void NewCharecterControls::CarRightMoveFunc() { hold(CarRightMove, 1, "Walking"); }
void NewCharecterControls::CarRightMoveStopFunc() { hold(CarRightMove, 0, "Idle"); }
void NewCharecterControls::CarLeftMoveFunc() { hold(CarLeftMove, 1, "Walking"); }
void NewCharecterControls::CarLeftMoveStopFunc() { hold(CarLeftMove, 0, "Idle"); }

void NewCharecterControls::reflect(ClassBuilder<NewCharecterControls>& c) {
  c.field("FrontMoveTarget", &NewCharecterControls::FrontMoveTarget)
      .field("BackMoveTarget", &NewCharecterControls::BackMoveTarget)
      .field("Charecter", &NewCharecterControls::Charecter)
      .method("CarFrontMoveFunc", &NewCharecterControls::CarFrontMoveFunc)
      .method("CarFrontMoveStopFunc", &NewCharecterControls::CarFrontMoveStopFunc)
      .method("CarBackMoveFunc", &NewCharecterControls::CarBackMoveFunc)
      .method("CarBackMoveStopFunc", &NewCharecterControls::CarBackMoveStopFunc)
      .method("CarRightMoveFunc", &NewCharecterControls::CarRightMoveFunc)
      .method("CarRightMoveStopFunc", &NewCharecterControls::CarRightMoveStopFunc)
      .method("CarLeftMoveFunc", &NewCharecterControls::CarLeftMoveFunc)
      .method("CarLeftMoveStopFunc", &NewCharecterControls::CarLeftMoveStopFunc);
}

ZD_REGISTER_COMPONENT(NewCharecterControls);

}  // namespace game
