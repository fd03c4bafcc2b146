#pragma once
#include <vector>

#include "platform/core/Services.h"
#include "platform/tween/TweenMotion.h"

namespace zd {

class GameObject;

// The tween facility of a running engine: plays the requested motions in the Animate phase
// of each frame on the game clock, so they stand still while the time scale is 0 (an unscaled
// motion runs on the real clock instead). A motion
// stops when its object is destroyed, and ends exactly on its end value. When a motion begins,
// a running motion of the same kind (move or scale) on the same object gives way to it.
class Tweener : public Services::Module {
 public:
  explicit Tweener(Services& services) : services_(services) {}

  void request(GameObject& target, TweenOp op, const TweenArgs& args);
  void step();

  // The motions still waiting or running, in request order.
  const std::vector<TweenMotion>& motions() const { return motions_; }

 private:
  double now(const TweenMotion& m) const;
  void begin(TweenMotion& m);
  void write(TweenMotion& m, double q, bool last);
  void traceRequest(const TweenMotion& m);
  void traceEnd(const TweenMotion& m);

  Services& services_;
  std::vector<TweenMotion> motions_;
};

}  // namespace zd
