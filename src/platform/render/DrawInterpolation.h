#pragma once
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace zd {

class GameObject;

// Where the bodies that physics moves are drawn: between their placements before and after
// the last step, as far as the clock has run towards the next one, so that motion advances on
// every frame whatever the display's rate. For drawing only: no transform changes.
class DrawInterpolation {
 public:
  // A body's world placement before and after the last step.
  struct Motion {
    const GameObject* object = nullptr;
    Vec3 fromPosition{0};
    Quat fromRotation{1, 0, 0, 0};
    Vec3 toPosition{0};
    Quat toRotation{1, 0, 0, 0};
  };

  void clear();
  void add(const Motion& motion) { motions_.push_back(motion); }
  // `fraction` of a step (0..1) has passed since the last one. A body the game has moved since
  // that step is drawn where it is.
  void blend(float fraction);

  bool empty() const { return corrections_.empty(); }
  // What moves the drawn placement of the object (and of everything under the same body) from
  // where it is to where it is drawn; none when neither it nor a parent is a moving body.
  const Mat4* correctionOf(const GameObject& object) const;
  // How far the object's world position is drawn from where it is.
  Vec3 offsetOf(const GameObject& object) const;

 private:
  std::vector<Motion> motions_;
  std::unordered_map<const GameObject*, Mat4> corrections_;
};

}  // namespace zd
