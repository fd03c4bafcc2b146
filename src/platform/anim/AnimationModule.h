#pragma once
#include <vector>

#include "platform/core/Services.h"

namespace zd {

class AnimationPlayer;

// Advances the enabled animation players in the frame's animation phase.
class AnimationModule : public Services::Module {
 public:
  static AnimationModule* current();
  void add(AnimationPlayer& p);
  void remove(AnimationPlayer& p);
  void advance(float seconds);

 private:
  std::vector<AnimationPlayer*> players_;
};

}  // namespace zd
