#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// Hold-button walking: while a button is held the character walks towards a front or back
// point, or turns, by fixed amounts each frame (not scaled by frame time or time scale).
class NewCharecterControls : public zd::Component {
 public:
  zd::Ref<zd::GameObject> FrontMoveTarget;
  zd::Ref<zd::GameObject> BackMoveTarget;
  zd::Ref<zd::GameObject> Charecter;

  static constexpr float kStep = 0.01f;      // world units a frame
  static constexpr float kTurn = 0.25f;      // degrees a frame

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
