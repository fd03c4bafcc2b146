#pragma once
#include <cstdint>
#include <string>

#include "game/level/waypathfollow.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// A path follower: moves its object from waypoint to waypoint of `pathtofollow` at `speed`,
// turning smoothly towards the waypoint ahead. A waypoint counts as reached within
// `reachdistance`, so corners are cut by up to that much. After the last waypoint it heads
// for the last one and stays there.
class moveobject : public zd::Component {
 public:
  zd::Ref<waypathfollow> pathtofollow;
  int32_t currentwaypathid = 0;
  float speed = 0;          // units per second
  float rotationspeed = 5;  // fraction per second of the remaining turn
  std::string pathname;     // a label only

  void start() override;
  void update() override;

  static void reflect(zd::ClassBuilder<moveobject>& c);

 private:
  float reachdistance = 1;
  zd::Vec3 lastposition{0, 0, 0};     // declared by the game; written once, never read
  zd::Vec3 currentposition{0, 0, 0};  // declared by the game; unused
};

}  // namespace game
