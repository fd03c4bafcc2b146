#pragma once
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputTap.h"

namespace zd {

// Key codes the game and the scripts use; escape is 27 as the game expects.
namespace Key {
inline constexpr int Enter = 13, Escape = 27, Space = 32, Up = 273, Down = 274, Right = 275, Left = 276;
inline constexpr int fromLetter(char c) { return c; }  // 'a'..'z' are 97..122
int fromName(std::string_view name);                   // "escape", "enter", "up", "a"…; -1 when unknown
}  // namespace Key

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};  // screen pixels, origin bottom-left, y up
  Vec2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

// Input state of the current frame, fed by a backend (window or headless script) in the
// input phase. Positions are screen pixels with the origin at the bottom-left, y up.
class InputState {
 public:
  void beginFrame();  // forgets what went down or up last frame

  void keyDown(int code);
  void keyUp(int code);
  void mouseMove(Vec2 p);
  void mouseButton(int button, bool down);
  void touch(int fingerId, TouchPhase phase, Vec2 p);
  void setScreenSize(int w, int h) { width_ = w, height_ = h; }
  // Hears each key, button, stick, finger and sensor reading as it comes (a run's recorder).
  void setTap(InputTap* tap) { tap_ = tap; }
  void setAxis(const std::string& name, float value) { axes_[name] = value; }
  void padButton(PadButton b, bool down);
  void padAxis(PadAxis a, float value) {
    tell({InputEvent::Kind::PadAxis, false, int(a), 0, value});
    padAxes_[int(a)] = value;
  }
  // The device's tilt, −1 full left … 1 full right; a backend with a sensor says so first.
  void setTiltSensor(bool present) {
    tell({InputEvent::Kind::TiltSensor, false, 0, present});
    tiltSensor_ = present;
  }
  void setTilt(float t) {
    tell({InputEvent::Kind::Tilt, false, 0, 0, t});
    tilt_ = std::clamp(t, -1.0f, 1.0f);
  }
  // What the driving controls on screen ask of the car: gas held by itself, steering by tilt.
  void setDrivingAssists(bool autoGas, bool tiltSteer) { autoGas_ = autoGas, tiltSteer_ = tiltSteer; }
  // Lets go of every key, mouse and pad button and stick, and ends every touch, as if the player
  // had let go this frame: a player who looks away holds nothing.
  void releaseAll();
  // While the pad moves the UI's focus, its d-pad and stick walk and steer nothing.
  void setPadMoveToUi(bool ui) { padMoveToUi_ = ui; }
  // Takes a key's press of this frame away from the game (the UI used it).
  void consumeKeyDown(int code) { down_.erase(code); }

  bool getKey(int code) const { return held_.count(code) > 0; }
  bool getKeyDown(int code) const { return down_.count(code) > 0; }
  bool getKeyUp(int code) const { return up_.count(code) > 0; }
  bool getMouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
  bool getMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
  bool getMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }
  Vec2 mousePosition() const { return mouse_; }
  Vec2 mouseDelta() const { return mouse_ - mouseAtFrameStart_; }
  const std::vector<Touch>& touches() const { return touches_; }
  float axis(std::string_view name) const;
  bool getPadButton(PadButton b) const { return padHeld_[int(b)]; }
  bool getPadButtonDown(PadButton b) const { return padDown_[int(b)]; }
  bool getPadButtonUp(PadButton b) const { return padUp_[int(b)]; }
  float padAxis(PadAxis a) const { return padAxes_[int(a)]; }
  // Walking and steering from the pad: the left stick past its dead zone plus the d-pad, y up.
  Vec2 padMove() const;
  bool tiltSensor() const { return tiltSensor_; }
  float tilt() const { return tilt_; }
  bool autoGas() const { return autoGas_; }
  bool tiltSteer() const { return tiltSteer_; }
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

 private:
  void tell(const InputEvent& e) {
    if (tap_ && !releasing_) tap_->heard(e);
  }
  InputTap* tap_ = nullptr;
  bool releasing_ = false;  // releaseAll's own steps are not input of their own
  std::set<int> held_, down_, up_;
  std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};
  Vec2 mouse_{0, 0}, mouseAtFrameStart_{0, 0};
  std::vector<Touch> touches_;
  std::map<std::string, float, std::less<>> axes_;
  std::array<bool, int(PadButton::Count)> padHeld_{}, padDown_{}, padUp_{};
  std::array<float, int(PadAxis::Count)> padAxes_{};
  bool tiltSensor_ = false, autoGas_ = false, tiltSteer_ = false, padMoveToUi_ = false;
  float tilt_ = 0;
  int width_ = 1280, height_ = 720;
};

// Game code's view of the input of this frame.
class Input {
 public:
  static void use(InputState* s) { state_ = s; }
  static InputState& state() { return *state_; }
  static bool getKeyDown(int code) { return state_->getKeyDown(code); }
  static bool getKey(int code) { return state_->getKey(code); }
  static bool getMouseButton(int b) { return state_->getMouseButton(b); }
  static bool getMouseButtonDown(int b) { return state_->getMouseButtonDown(b); }
  static bool getMouseButtonUp(int b) { return state_->getMouseButtonUp(b); }
  static Vec2 mousePosition() { return state_->mousePosition(); }
  static const std::vector<Touch>& touches() { return state_->touches(); }
  static int touchCount() { return static_cast<int>(state_->touches().size()); }
  static float getAxis(std::string_view name) { return state_->axis(name); }
  static int screenWidth() { return state_->screenWidth(); }
  static int screenHeight() { return state_->screenHeight(); }

 private:
  static inline InputState* state_ = nullptr;
};

}  // namespace zd
