#pragma once
#include "game/screens/OnOffSwitch.h"

namespace game {

// The vibration switch beside the sound switch, stored as "Vibration": off, a crash does not buzz
// the device.
class VibrationSwitch : public OnOffSwitch {
 public:
  VibrationSwitch() : OnOffSwitch("Vibration", "settings.vibration_on", "settings.vibration_off") {}
  // Whether a crash buzzes the device.
  static bool on() { return isOn("Vibration"); }
  static void reflect(zd::ClassBuilder<VibrationSwitch>& c) { reflectSwitch(c); }
};

}  // namespace game
