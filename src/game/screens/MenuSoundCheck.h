#pragma once

namespace game {

// What both main menus do on wake: make sure a sound state is stored ("On" on the first
// run), then apply it to the listener volume. Indicators and the first-run marker of the
// sound switch are not its business.
class MenuSoundCheck {
 public:
  static void apply();
};

}  // namespace game
