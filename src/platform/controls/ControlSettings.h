#pragma once
#include <string>

namespace zd {

// How the player holds the game, kept in the one stored string "Controls": the driving preset
// first ("buttons", the default; "auto", the car keeps its gas on; "tilt", the device steers),
// then the word "left-handed" (the driving buttons mirrored) when it holds. Unknown words are
// passed over, so an older game reads a newer value.
struct ControlSettings {
  enum class Preset { Buttons, Auto, Tilt };
  static constexpr const char* kKey = "Controls";

  Preset preset = Preset::Buttons;
  bool leftHanded = false;

  static ControlSettings parse(const std::string& value);
  std::string text() const;
  // Through the running engine's store.
  static ControlSettings read();
  void write() const;  // only when the text changes
  // The preset the screen can show: tilting needs a sensor, and without one the buttons steer.
  Preset shown(bool tiltSensor) const { return preset == Preset::Tilt && !tiltSensor ? Preset::Buttons : preset; }
  static const char* name(Preset p);
  bool operator==(const ControlSettings&) const = default;
};

}  // namespace zd
