#pragma once
#include <memory>

#include "platform/core/Math.h"
#include "platform/tween/TweenArgs.h"

namespace zd {

class GameObject;
class Object;

enum class TweenOp { moveFrom, scaleFrom, moveTo, scaleTo };

// One requested motion as the tween facility plays it. Values are local: a world-space move
// is turned into the parent's frame when it begins, so it ends exactly on its end value.
struct TweenMotion {
  std::weak_ptr<Object> life;
  GameObject* target = nullptr;
  TweenOp op = TweenOp::moveTo;
  TweenArgs args;
  double startsAt = 0, endsAt = 0;  // game time, or real time for an unscaled motion
  bool begun = false;
  Vec3 from{0}, to{0};  // local position or local scale
  bool finished = false;

  bool isMove() const { return op == TweenOp::moveFrom || op == TweenOp::moveTo; }
  bool writesAllAxes() const { return isMove() && !args.local; }
};

}  // namespace zd
