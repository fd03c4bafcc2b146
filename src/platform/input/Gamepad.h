#pragma once
#include <string_view>

#include "platform/core/Math.h"

namespace zd {

// A game controller as SDL's game controller API lays it out; the script names them the same.
enum class PadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count };
// Sticks in −1…1 with y down-positive, as SDL reports them; triggers in 0…1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

class Gamepad {
 public:
  static constexpr float kDeadZone = 0.2f;  // a resting stick drifts a little off centre

  static int buttonFromName(std::string_view name);  // -1 when unknown
  static int axisFromName(std::string_view name);
  // Stick deflection past the dead zone, rescaled so the edge of the zone reads 0.
  static float pastDeadZone(float v);
};

}  // namespace zd
