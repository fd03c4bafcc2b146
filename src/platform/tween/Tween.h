#pragma once
#include "platform/tween/TweenArgs.h"

namespace zd {

class GameObject;

// Game code's way to the tween facility. Each call returns at once; the running engine plays
// the motion over the following frames.
//   move-from / scale-from: the object takes the given values now, waits out the delay, then
//     moves (scales) back to where it was at the request.
//   move-to / scale-to: after the delay, moves (scales) from where it then is to the given values.
class Tween {
 public:
  static void moveFrom(GameObject& target, const TweenArgs& args);
  static void scaleFrom(GameObject& target, const TweenArgs& args);
  static void moveTo(GameObject& target, const TweenArgs& args);
  static void scaleTo(GameObject& target, const TweenArgs& args);
};

}  // namespace zd
