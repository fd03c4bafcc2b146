#pragma once
#include <functional>

namespace zd {

// A short buzz of the device the player holds: the phone's vibration in a browser, a game
// controller's rumble on the desktop. The runner that knows the device installs it; without one
// (headless, a browser without vibration) a pulse does nothing.
class Vibration {
 public:
  using Device = std::function<void(int milliseconds)>;
  static void setDevice(Device device) { device_ = std::move(device); }
  static void pulse(int milliseconds) {
    if (device_ && milliseconds > 0) device_(milliseconds);
  }
  // The phone's own vibration, where the platform has one (a browser's navigator.vibrate, where
  // the page may use it); nothing on the desktop.
  static void phonePulse(int milliseconds);

 private:
  static inline Device device_;
};

}  // namespace zd
