#include "platform/app/WindowInput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/ui/PointerRouter.h"

namespace zd {

void WindowInput::setScreen(glm::ivec2 windowSize, glm::ivec2 pixelSize) {
  windowSize_ = Vec2(std::max(windowSize.x, 1), std::max(windowSize.y, 1));
  pixelSize_ = Vec2(pixelSize);
}

Vec2 WindowInput::fromWindow(float x, float y) const {
  Vec2 perUnit = pixelSize_ / windowSize_;
  return {x * perUnit.x, pixelSize_.y - y * perUnit.y};
}

Vec2 WindowInput::fromNormalised(float x, float y) const { return {x * pixelSize_.x, (1 - y) * pixelSize_.y}; }

int WindowInput::keyCode(std::int32_t sdlKey) {
  switch (sdlKey) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_AC_BACK: return Key::Escape;  // a phone's back button
    default: break;
  }
  // SDL's codes for escape, space, digits and the letters a..z are their ASCII codes, as ours are.
  return sdlKey > 0 && sdlKey < 128 ? sdlKey : -1;
}

int WindowInput::mouseButtonOf(std::uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

int WindowInput::claimId() const {
  for (int id = 0;; ++id)
    if (std::none_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; })) return id;
}

WindowInput::Finger* WindowInput::findFinger(std::int64_t device, std::int64_t finger) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(),
                         [&](const Finger& f) { return f.device == device && f.finger == finger; });
  return it == fingers_.end() ? nullptr : &*it;
}

void WindowInput::fingerDown(std::int64_t device, std::int64_t finger, Vec2 p) {
  if (findFinger(device, finger)) return;  // a repeated down: the finger is already there
  int id = claimId();
  fingers_.push_back({device, finger, id, p});
  input_.touch(id, TouchPhase::Began, p);
  if (device != kMouseDevice) pointers_.pointerDown(id, p);  // the mouse reaches the UI as itself
}

void WindowInput::fingerMove(std::int64_t device, std::int64_t finger, Vec2 p) {
  if (Finger* f = findFinger(device, finger)) {
    f->position = p;
    input_.touch(f->id, TouchPhase::Moved, p);
  }
}

void WindowInput::fingerUp(std::int64_t device, std::int64_t finger, Vec2 p) {
  Finger* f = findFinger(device, finger);
  if (!f) return;
  int id = f->id;
  std::erase_if(fingers_, [&](const Finger& g) { return g.id == id; });
  input_.touch(id, TouchPhase::Ended, p);
  if (device != kMouseDevice) pointers_.pointerUp(id, p);
}

void WindowInput::mouseButton(int button, bool down, Vec2 p) {
  if (button < 0 || mouseHeld_[button] == down) return;
  mouseHeld_[button] = down;
  input_.mouseMove(p);
  input_.mouseButton(button, down);
  if (button != 0) return;
  if (down) {
    pointers_.pointerDown(-1, p);
    if (SDL_GetNumTouchDevices() == 0) fingerDown(kMouseDevice, 0, p);
  } else {
    pointers_.pointerUp(-1, p);
    fingerUp(kMouseDevice, 0, p);
  }
}

void WindowInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: releaseAll(); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int code = keyCode(e.key.keysym.sym);
      if (code < 0 || e.key.repeat) break;
      if (e.type == SDL_KEYDOWN) {
        keysHeld_.insert(code);
        input_.keyDown(code);
      } else {
        keysHeld_.erase(code);
        input_.keyUp(code);
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a finger; the finger comes itself
      Vec2 p = fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      input_.mouseMove(p);
      fingerMove(kMouseDevice, 0, p);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      mouseButton(mouseButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                  fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
#ifdef SDL_MOUSE_TOUCHID
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // SDL's copy of the mouse; we make our own
#endif
      Vec2 p = fromNormalised(e.tfinger.x, e.tfinger.y);
      if (e.type == SDL_FINGERDOWN)
        fingerDown(e.tfinger.touchId, e.tfinger.fingerId, p);
      else if (e.type == SDL_FINGERMOTION)
        fingerMove(e.tfinger.touchId, e.tfinger.fingerId, p);
      else
        fingerUp(e.tfinger.touchId, e.tfinger.fingerId, p);
      break;
    }
    default: break;
  }
}

void WindowInput::pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

void WindowInput::releaseAll() {
  for (int code : keysHeld_) input_.keyUp(code);
  keysHeld_.clear();
  Vec2 mouse = input_.mousePosition();
  for (int b = 0; b < 3; ++b) mouseButton(b, false, mouse);
  while (!fingers_.empty()) {
    Finger f = fingers_.back();
    fingerUp(f.device, f.finger, f.position);
  }
}

}  // namespace zd
