#pragma once

namespace zd {

// The player's "Large text" setting, stored as the string "LargeText" ("On"; absent or anything
// else: off): every label is drawn kScale times its authored size, fitted as any label is.
class LargeText {
 public:
  static constexpr const char* kKey = "LargeText";
  static constexpr float kScale = 1.25f;
  static bool on();
  static float scale() { return on() ? kScale : 1.0f; }
};

}  // namespace zd
