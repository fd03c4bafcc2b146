#include "platform/app/WindowInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerRouter.h"

namespace zd {

// The window size is kept at 1 or more because fromWindow divides by it.
void WindowInput::setScreen(glm::ivec2 windowSize, glm::ivec2 pixelSize) {
  windowSize_ = Vec2(std::max(windowSize.x, 1), std::max(windowSize.y, 1));
  pixelSize_ = Vec2(pixelSize);
}

// Scales window units to pixels, then flips y. With a 1280×720 window and a 2560×1440 drawable,
// (100, 50) becomes (200, 1340).
Vec2 WindowInput::fromWindow(float x, float y) const {
  Vec2 perUnit = pixelSize_ / windowSize_;
  return {x * perUnit.x, pixelSize_.y - y * perUnit.y};
}

// SDL gives finger positions as fractions of the window from the top left, so the window size
// plays no part. On 1280×720 pixels, (0.25, 0.25) becomes (320, 540).
Vec2 WindowInput::fromNormalised(float x, float y) const { return {x * pixelSize_.x, (1 - y) * pixelSize_.y}; }

int WindowInput::keyCode(int scancode) {
  switch (scancode) {
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // AC_BACK: a phone's back button
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    default: break;
  }
  // The letters by their place on a US keyboard: W, A, S, D are where they are on any layout.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'a' + (scancode - SDL_SCANCODE_A);
  // The callers test for a negative code, so -1 must not become a real key.
  return -1;
}

int WindowInput::padButtonOf(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return int(PadButton::A);
    case SDL_CONTROLLER_BUTTON_B: return int(PadButton::B);
    case SDL_CONTROLLER_BUTTON_X: return int(PadButton::X);
    case SDL_CONTROLLER_BUTTON_Y: return int(PadButton::Y);
    case SDL_CONTROLLER_BUTTON_BACK: return int(PadButton::Back);
    case SDL_CONTROLLER_BUTTON_START: return int(PadButton::Start);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return int(PadButton::LeftShoulder);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return int(PadButton::RightShoulder);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return int(PadButton::DpadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return int(PadButton::DpadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return int(PadButton::DpadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return int(PadButton::DpadRight);
    default: return -1;
  }
}

int WindowInput::padAxisOf(int a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return int(PadAxis::LeftX);
    case SDL_CONTROLLER_AXIS_LEFTY: return int(PadAxis::LeftY);
    case SDL_CONTROLLER_AXIS_RIGHTX: return int(PadAxis::RightX);
    case SDL_CONTROLLER_AXIS_RIGHTY: return int(PadAxis::RightY);
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return int(PadAxis::TriggerLeft);
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return int(PadAxis::TriggerRight);
    default: return -1;
  }
}

// Returns -1 to 1. A reading of (9.48, 2.54) has length about 9.81 and a sine of about 0.259, so
// 15° and a result of 0.5.
float WindowInput::tiltOf(const float a[3]) {
  constexpr float kFullLockDegrees = 30;
  // Held sideways, gravity lies along the device's x axis; a wheel-like turn moves it into y.
  float g = std::sqrt(a[0] * a[0] + a[1] * a[1]);
  // Lying flat, the device has almost no gravity in x and y: the angle means nothing and the
  // division below could be by zero.
  if (g < 1e-3f) return 0;
  // Rounding can push the ratio just past 1, where asin gives NaN; the clamp prevents that.
  float degrees = std::asin(std::clamp(a[1] / g, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
  return std::clamp(degrees / kFullLockDegrees, -1.0f, 1.0f);
}

// The controllers and the sensor are closed before the subsystems they belong to shut down.
WindowInput::~WindowInput() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
  if (sensor_) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
  if (devicesOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

void WindowInput::openDevices() {
  if (devicesOpen_) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
    Diagnostics::error(std::string("no game controllers: ") + SDL_GetError());
    return;
  }
  devicesOpen_ = true;
  // The pads already there arrive as added events too.
  for (int i = 0; i < SDL_NumSensors() && !sensor_; ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) sensor_ = SDL_SensorOpen(i);
  input_->setTiltSensor(sensor_ != nullptr);
}

// SDL's added event carries a device index, while its removed, button and axis events carry an
// instance id. The index can change as pads come and go, so pads_ is keyed by the id.
void WindowInput::padAdded(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return;
  std::int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  if (pads_.count(id)) {
    SDL_GameControllerClose(c);  // opened twice: SDL counts, so give back our second hold
    return;
  }
  pads_[id].controller = c;
}

void WindowInput::rumble(int milliseconds) {
  for (auto& [id, pad] : pads_)
    SDL_GameControllerRumble(static_cast<SDL_GameController*>(pad.controller), 0x6000, 0xC000, Uint32(milliseconds));
}

void WindowInput::padRemoved(std::int32_t id) {
  auto it = pads_.find(id);
  if (it == pads_.end()) return;
  for (int b = 0; b < int(PadButton::Count); ++b)
    if (it->second.held[b]) padButton(id, b, false);
  SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
  pads_.erase(it);
  for (int a = 0; a < int(PadAxis::Count); ++a) input_->padAxis(PadAxis(a), 0);
  if (hooks.padRemoved) hooks.padRemoved();
}

void WindowInput::padButton(std::int32_t id, int button, bool down) {
  if (button < 0) return;
  pads_[id].held[button] = down;
  bool anyHeld = false;
  for (auto& [other, pad] : pads_) anyHeld = anyHeld || pad.held[button];
  input_->padButton(PadButton(button), anyHeld);
}

void WindowInput::padAxis(std::int32_t, int axis, float value) {
  if (axis >= 0) input_->padAxis(PadAxis(axis), value);
}

int WindowInput::mouseButtonOf(std::uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// Takes the lowest id not in use, so with 0 and 2 down the next finger gets 1. The search ends
// because fingers_ is finite.
int WindowInput::claimId() const {
  for (int id = 0;; ++id)
    if (std::none_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; })) return id;
}

WindowInput::Finger* WindowInput::findFinger(std::int64_t device, std::int64_t finger) {
  auto it =
      std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.device == device && f.finger == finger; });
  return it == fingers_.end() ? nullptr : &*it;
}

void WindowInput::fingerDown(std::int64_t device, std::int64_t finger, Vec2 p) {
  if (findFinger(device, finger)) return;  // a repeated down: the finger is already there
  int id = claimId();
  fingers_.push_back({device, finger, id, p});
  input_->touch(id, TouchPhase::Began, p);
  if (device != kMouseDevice) pointers_->pointerDown(id, p);  // the mouse reaches the UI as itself
}

void WindowInput::fingerMove(std::int64_t device, std::int64_t finger, Vec2 p) {
  if (Finger* f = findFinger(device, finger)) {
    f->position = p;
    input_->touch(f->id, TouchPhase::Moved, p);
  }
}

void WindowInput::fingerUp(std::int64_t device, std::int64_t finger, Vec2 p) {
  Finger* f = findFinger(device, finger);
  if (!f) return;
  int id = f->id;
  std::erase_if(fingers_, [&](const Finger& g) { return g.id == id; });
  input_->touch(id, TouchPhase::Ended, p);
  if (device != kMouseDevice) pointers_->pointerUp(id, p);
}

void WindowInput::mouseButton(int button, bool down, Vec2 p) {
  if (button < 0 || mouseHeld_[button] == down) return;
  mouseHeld_[button] = down;
  input_->mouseMove(p);
  input_->mouseButton(button, down);
  if (button != 0) return;
  if (down) {
    pointers_->pointerDown(-1, p);
    if (SDL_GetNumTouchDevices() == 0) fingerDown(kMouseDevice, 0, p);
  } else {
    pointers_->pointerUp(-1, p);
    fingerUp(kMouseDevice, 0, p);
  }
}

void WindowInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT: window(e.window.event); break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      releaseAll();
      if (hooks.away) hooks.away(Engine::Away::Background, true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (hooks.away) hooks.away(Engine::Away::Background, false);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      const int scancode = e.key.keysym.scancode;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
      if (scancode == SDL_SCANCODE_F11 || (alt && enter)) {
        if (e.type == SDL_KEYDOWN && hooks.toggleFullscreen) hooks.toggleFullscreen();
        break;  // the window's, not the game's
      }
      int code = keyCode(scancode);
      if (code < 0) break;
      if (e.type == SDL_KEYDOWN)
        input_->keyDown(code);
      else
        input_->keyUp(code);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: padAdded(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: padRemoved(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      padButton(e.cbutton.which, padButtonOf(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      int axis = padAxisOf(e.caxis.axis);
      float v = std::max(e.caxis.value / 32767.0f, -1.0f);
      padAxis(e.caxis.which, axis, v);
      break;
    }
    case SDL_SENSORUPDATE:
      if (sensor_ && e.sensor.which == SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(sensor_)))
        input_->setTilt(tiltOf(e.sensor.data));
      break;
    case SDL_AUDIODEVICEADDED:
    case SDL_AUDIODEVICEREMOVED:
      if (!e.adevice.iscapture && hooks.speakers) hooks.speakers(e.type == SDL_AUDIODEVICEADDED, e.adevice.which);
      break;
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a finger; the finger comes itself
      Vec2 p = fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      input_->mouseMove(p);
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

// Minimised and Focus are reported as separate reasons, so regaining focus does not by itself end
// a minimised state.
void WindowInput::window(std::uint8_t event) {
  auto away = [&](Engine::Away reason, bool on) {
    if (hooks.away) hooks.away(reason, on);
  };
  switch (event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      minimised_ = true;
      away(Engine::Away::Minimised, true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      minimised_ = false;
      away(Engine::Away::Minimised, false);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Key and button releases may go to another window once focus is lost, so everything held is
      // ended now.
      releaseAll();
      away(Engine::Away::Focus, true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: away(Engine::Away::Focus, false); break;
    default: break;
  }
}

void WindowInput::pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

void WindowInput::releaseAll() {
  // What this side remembers goes too, or a later press would read as held already.
  for (auto& [id, pad] : pads_) pad.held = {};
  for (bool& held : mouseHeld_) held = false;
  fingers_.clear();
  input_->releaseAll();
  pointers_->releaseAll();
}

}  // namespace zd
