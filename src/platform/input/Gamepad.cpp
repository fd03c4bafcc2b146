#include "platform/input/Gamepad.h"

#include <array>
#include <cmath>

namespace zd {

namespace {
constexpr std::array<std::string_view, int(PadButton::Count)> kButtons = {
    "a", "b", "x", "y", "back", "start", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"};
constexpr std::array<std::string_view, int(PadAxis::Count)> kAxes = {"leftx",  "lefty",       "rightx",
                                                                     "righty", "triggerleft", "triggerright"};
}  // namespace

int Gamepad::buttonFromName(std::string_view name) {
  for (size_t i = 0; i < kButtons.size(); ++i)
    if (kButtons[i] == name) return int(i);
  return -1;
}

int Gamepad::axisFromName(std::string_view name) {
  for (size_t i = 0; i < kAxes.size(); ++i)
    if (kAxes[i] == name) return int(i);
  return -1;
}

float Gamepad::pastDeadZone(float v) {
  float a = std::abs(v);
  if (a <= kDeadZone) return 0;
  // Stretches what lies past the zone to the full range and keeps the sign: 0.6 gives 0.4 / 0.8 =
  // 0.5, and -1 stays -1.
  return std::copysign(std::min((a - kDeadZone) / (1 - kDeadZone), 1.0f), v);
}

}  // namespace zd
