#pragma once
#include <memory>

namespace zd {

class AudioDevice;
class Engine;
class Window;
class WindowInput;

// What a window run does about the events that are not play: the player looking away pauses
// the game and quiets it, a pad unplugged pauses it, an audio output coming or going moves the
// sound, F11 and Alt+Enter switch fullscreen (kept in the store as "Fullscreen").
class WindowHooks {
 public:
  static void attach(WindowInput& input, Engine& engine, Window& window, std::unique_ptr<AudioDevice>& speakers, bool fullscreen);
  static void setFullscreen(Window& window, bool on);
};

}  // namespace zd
