#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

// Plays a clip once, the first time the driven car (tagged "Player") enters its object's
// trigger: the finish's fanfare, a swamp's fail sting.
class PlayerEnterSound : public zd::Component {
 public:
  std::string clip;
  float volume = 1;

  void onTriggerEnter(zd::GameObject& other) override;

  static void reflect(zd::ClassBuilder<PlayerEnterSound>& c);

 private:
  bool played_ = false;
};

}  // namespace game
