#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

// A car zone for the first character: its own tag ("Car1" … "Car5") says which car it
// serves; entering offers boarding of an owned car or the price of another.
class Car1Colliders : public zd::Component {
 public:
  void onTriggerEnter(zd::GameObject& other) override;
  void onTriggerExit(zd::GameObject& other) override;

  static void reflect(zd::ClassBuilder<Car1Colliders>& c);
};

}  // namespace game
