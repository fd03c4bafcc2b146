#pragma once
#include "game/screens/OnOffSwitch.h"

namespace game {

// The ghost switch of the settings panel, stored as "Ghost": off, no level shows its best run's
// ghost.
class GhostSwitch : public OnOffSwitch {
 public:
  GhostSwitch() : OnOffSwitch("Ghost", "settings.ghost_on", "settings.ghost_off") {}
  // Whether a level with a best run shows its ghost.
  static bool on() { return isOn("Ghost"); }
  static void reflect(zd::ClassBuilder<GhostSwitch>& c) { reflectSwitch(c); }
};

}  // namespace game
