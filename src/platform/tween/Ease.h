#pragma once
#include <string_view>

namespace zd {

// The easing curves a tween can follow, by the names content and game code use.
enum class EaseType { linear, easeInOutSine, spring, easeInOutBounce, easeInBounce, easeOutBounce, easeInCirc };

// Maps the progress p of a motion (0 at its start, 1 at its end) to the eased progress q.
// Every curve gives q = 0 at p = 0 and exactly 1 at p = 1; p outside 0..1 is clamped.
class Ease {
 public:
  static double apply(EaseType type, double p);
  static std::string_view name(EaseType type);
};

}  // namespace zd
