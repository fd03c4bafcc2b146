#pragma once
#include "platform/app/CommandLine.h"

namespace zd {

// Plays the game in a window with rendering, touch, mouse, keyboard and sound.
class WindowRunner {
 public:
  static int run(const CommandLine& cl);
};

}  // namespace zd
