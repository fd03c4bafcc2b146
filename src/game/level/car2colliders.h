#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

// Car 2's zone for any of the three characters: offers boarding, whether car 2 is owned or not.
class car2colliders : public zd::Component {
 public:
  void onTriggerEnter(zd::GameObject& other) override;
  void onTriggerExit(zd::GameObject& other) override;

  static void reflect(zd::ClassBuilder<car2colliders>& c);

 private:
  bool serves(const zd::GameObject& other) const;
};

}  // namespace game
