#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

// A button that only records whether it is held.
class FixedButton : public zd::Component {
 public:
  bool Pressed = false;

  void onPointerDown(const zd::PointerEvent&) override { Pressed = true; }
  void onPointerUp(const zd::PointerEvent&) override { Pressed = false; }

  static void reflect(zd::ClassBuilder<FixedButton>& c);
};

}  // namespace game
