#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/ButtonAction.h"

namespace zd {

// A UI button: a click (down and up on it) sounds its tap and runs onClick; hold buttons bind
// onDown/onUp, and tap silently.
class Button : public Component {
 public:
  std::vector<ButtonAction> onClick, onDown, onUp;
  Color pressedTint{0.8f, 0.8f, 0.8f, 1};
  std::string clickSound = "click";  // empty: a silent button
  float clickVolume = 0.6f;
  // For pads and keys: "" any button, "first" the screen's default, "back" what B and escape
  // press (both words: both), "none" never focused.
  std::string focus;
  bool pressed() const { return pressed_; }

  void onPointerDown(const PointerEvent&) override;
  void onPointerUp(const PointerEvent&) override;
  void onPointerClick(const PointerEvent&) override;

  static void reflect(ClassBuilder<Button>& c);

 private:
  bool pressed_ = false;
};

}  // namespace zd
