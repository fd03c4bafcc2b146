#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Math.h"

union SDL_Event;

namespace zd {

class InputState;
class PointerRouter;

// Feeds SDL's events into the engine's input state and pointer router. Positions become
// drawable pixels with the origin bottom-left, y up. Each finger gets the smallest free id;
// where the machine has no touch screen, the left mouse button is a finger too. For the UI,
// the mouse is pointer -1 and finger n is pointer n.
class WindowInput {
 public:
  WindowInput(InputState& input, PointerRouter& pointers) : input_(input), pointers_(pointers) {}

  // Window size in SDL's units and the drawable size in pixels (they differ on dense screens).
  void setScreen(glm::ivec2 windowSize, glm::ivec2 pixelSize);
  // Drains SDL's queue.
  void pump();
  void handle(const SDL_Event& event);

  bool quitRequested() const { return quit_; }
  bool minimised() const { return minimised_; }
  // Ends every held key, button and finger, as if let go (when the window loses focus).
  void releaseAll();

  static int keyCode(std::int32_t sdlKey);  // our Key code, or -1 for keys the game has no use for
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

  InputState& input_;
  PointerRouter& pointers_;
  Vec2 windowSize_{1280, 720}, pixelSize_{1280, 720};
  std::vector<Finger> fingers_;
  std::set<int> keysHeld_;
  bool mouseHeld_[3] = {};
  bool quit_ = false;
  bool minimised_ = false;
};

}  // namespace zd
