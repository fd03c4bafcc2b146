#pragma once
#include <optional>

#include "platform/tween/Ease.h"

namespace zd {

// The parameters of one tween request. Axes left empty keep their value. Moves take world
// coordinates unless `local` is set; scales are always local scale factors.
//   Tween::moveFrom(title, {.x = -1500, .delay = 0.05f, .ease = EaseType::spring});
struct TweenArgs {
  std::optional<float> x = std::nullopt, y = std::nullopt, z = std::nullopt;
  float time = 1.0f;   // seconds of motion
  float delay = 0.0f;  // seconds from the request to the start of the motion
  EaseType ease = EaseType::linear;
  bool local = false;
  // Runs on real time: for a popup that opens over a paused game (time scale 0) and must still
  // play its entrance. Every other motion stands still while the game does.
  bool unscaled = false;
};

}  // namespace zd
