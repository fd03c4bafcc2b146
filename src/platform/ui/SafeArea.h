#pragma once

namespace zd {

// Pixel insets from each screen edge that a device keeps clear of its notch, camera cut-out
// and rounded corners.
struct ScreenInsets {
  float left = 0, right = 0, top = 0, bottom = 0;
  bool none() const { return left <= 0 && right <= 0 && top <= 0 && bottom <= 0; }
};

// The device's safe area. A desktop window has none; a front end that knows its device's
// insets sets them whenever they change.
class SafeArea {
 public:
  static const ScreenInsets& insets() { return insets_; }
  static void setInsets(const ScreenInsets& insets) { insets_ = insets; }

 private:
  static inline ScreenInsets insets_{};
};

}  // namespace zd
