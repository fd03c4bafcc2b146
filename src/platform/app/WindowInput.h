#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/app/Engine.h"
#include "platform/core/Math.h"
#include "platform/input/Gamepad.h"

union SDL_Event;

namespace zd {

class InputState;
class PointerRouter;

// Feeds SDL's events into the engine's input state and pointer router. Positions become
// drawable pixels with the origin bottom-left, y up. Each finger gets the smallest free id;
// where the machine has no touch screen, the left mouse button is a finger too. For the UI,
// the mouse is pointer -1 and finger n is pointer n. Keys go by where they sit (scancode), so
// WASD stays in place on any layout. Game controllers come and go while the game runs; the
// buttons held on all of them add up, and each stick reads the pad that moved it last.
class WindowInput {
 public:
  WindowInput(InputState& input, PointerRouter& pointers) : input_(&input), pointers_(&pointers) {}
  // Where the input goes from now on (a watched run's controls, and back).
  void retarget(InputState& input, PointerRouter& pointers) { input_ = &input, pointers_ = &pointers; }
  ~WindowInput();
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;

  // What the runner does about the events that are not input.
  struct Hooks {
    std::function<void(Engine::Away reason, bool away)> away;
    std::function<void()> padRemoved;                           // a pad in use went: a level pauses
    std::function<void(bool added, uint32_t device)> speakers;  // an audio output was removed or added
    std::function<void()> toggleFullscreen;                     // F11 or Alt+Enter
  };
  Hooks hooks;

  // Game controllers (with SDL's mapping database and SDL_GAMECONTROLLERCONFIG) and the tilt
  // sensor; a window run opens them, tests of the event translation need not.
  void openDevices();

  // Every open game controller rumbles for that long (where it can).
  void rumble(int milliseconds);

  // Window size in SDL's units and the drawable size in pixels (they differ on dense screens).
  void setScreen(glm::ivec2 windowSize, glm::ivec2 pixelSize);
  // Drains SDL's queue.
  void pump();
  void handle(const SDL_Event& event);

  bool quitRequested() const { return quit_; }
  bool minimised() const { return minimised_; }
  // Ends every held key, button, stick and finger, as if let go (when the window loses focus or
  // the application goes to the background), through InputState::releaseAll and
  // PointerRouter::releaseAll as a script's focus and background lines do.
  void releaseAll();

  static int keyCode(int scancode);       // our Key code, or -1 for keys the game has no use for
  static int padButtonOf(int sdlButton);  // PadButton, or -1
  static int padAxisOf(int sdlAxis);      // PadAxis, or -1
  // Tilt from an accelerometer's reading (m/s², device axes) with the device held sideways:
  // turning it like a wheel by 30° either way is full lock.
  static float tiltOf(const float accel[3]);
  static int mouseButtonOf(std::uint8_t sdlButton);  // 0 left, 1 right, 2 middle, -1 others

 private:
  struct Finger {
    std::int64_t device, finger;
    int id;
    Vec2 position;
  };
  static constexpr std::int64_t kMouseDevice = -2;  // the mouse acting as a finger

  Vec2 fromWindow(float x, float y) const;
  Vec2 fromNormalised(float x, float y) const;
  int claimId() const;
  Finger* findFinger(std::int64_t device, std::int64_t finger);
  void fingerDown(std::int64_t device, std::int64_t finger, Vec2 p);
  void fingerMove(std::int64_t device, std::int64_t finger, Vec2 p);
  void fingerUp(std::int64_t device, std::int64_t finger, Vec2 p);
  void mouseButton(int button, bool down, Vec2 p);
  void padButton(std::int32_t pad, int button, bool down);
  void padAxis(std::int32_t pad, int axis, float value);
  void padAdded(int deviceIndex);
  void padRemoved(std::int32_t pad);
  void window(std::uint8_t event);

  InputState* input_;
  PointerRouter* pointers_;
  Vec2 windowSize_{1280, 720}, pixelSize_{1280, 720};
  std::vector<Finger> fingers_;
  bool mouseHeld_[3] = {};
  struct Pad {
    void* controller = nullptr;  // SDL_GameController
    std::array<bool, int(PadButton::Count)> held{};
  };
  std::map<std::int32_t, Pad> pads_;  // by SDL's instance id
  void* sensor_ = nullptr;            // SDL_Sensor
  bool devicesOpen_ = false;
  bool quit_ = false;
  bool minimised_ = false;
};

}  // namespace zd
