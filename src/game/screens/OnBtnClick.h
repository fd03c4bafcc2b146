#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

// A character choice that is a clickable object: its own name ("Truck1".."Truck3") says
// which character it stands for.
class OnBtnClick : public zd::Component {
 public:
  void onPointerClick(const zd::PointerEvent& event) override;
};

}  // namespace game
