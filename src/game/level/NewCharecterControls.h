#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// Hold-button walking: while a button is held the character walks towards a front or back
// point, or turns, at a steady rate of game time, so it stands still while the game is paused.
class NewCharecterControls : public zd::Component {
 public:
  zd::Ref<zd::GameObject> FrontMoveTarget;
  zd::Ref<zd::GameObject> BackMoveTarget;
  zd::Ref<zd::GameObject> Charecter;

  static constexpr float kWalkSpeed = 0.6f;  // world units a second (0.01 a frame at 60 fps)
  static constexpr float kTurnSpeed = 15;    // degrees a second (0.25 a frame at 60 fps)

  void start() override;
  void update() override;

  void CarFrontMoveFunc();
  void CarFrontMoveStopFunc();
  void CarBackMoveFunc();
  void CarBackMoveStopFunc();
  void CarRightMoveFunc();
  void CarRightMoveStopFunc();
  void CarLeftMoveFunc();
  void CarLeftMoveStopFunc();

  static void reflect(zd::ClassBuilder<NewCharecterControls>& c);

 private:
  void hold(int32_t& flag, int32_t value, const char* clip);
  void turn(float degrees);

  int32_t CarFrontMove = 0;
  int32_t CarBackMove = 0;
  int32_t CarRightMove = 0;
  int32_t CarLeftMove = 0;
};

}  // namespace game
