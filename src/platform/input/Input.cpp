#include "platform/input/Input.h"

#include <algorithm>

namespace zd {

int Key::fromName(std::string_view name) {
  if (name == "escape") return Escape;
  if (name == "space") return Space;
  if (name == "enter") return Enter;
  if (name == "up") return Up;
  if (name == "down") return Down;
  if (name == "left") return Left;
  if (name == "right") return Right;
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return name[0];
  return -1;
}

void InputState::beginFrame() {
  down_.clear();
  up_.clear();
  mouseDown_ = {};
  mouseUp_ = {};
  mouseAtFrameStart_ = mouse_;
  padDown_ = {};
  padUp_ = {};
  // Ended touches leave the list; the rest hold still until moved again.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
}

void InputState::keyDown(int code) {
  tell({InputEvent::Kind::KeyDown, false, code});
  if (held_.insert(code).second) down_.insert(code);
}

void InputState::keyUp(int code) {
  tell({InputEvent::Kind::KeyUp, false, code});
  if (held_.erase(code)) up_.insert(code);
}

void InputState::mouseMove(Vec2 p) {
  tell({InputEvent::Kind::MouseMove, false, 0, 0, p.x, p.y});
  mouse_ = p;
}

void InputState::releaseAll() {
  tell({InputEvent::Kind::ReleaseInput});
  releasing_ = true;
  up_.insert(held_.begin(), held_.end());
  held_.clear();
  for (int b = 0; b < 3; ++b) mouseButton(b, false);
  for (int b = 0; b < int(PadButton::Count); ++b) padButton(PadButton(b), false);
  padAxes_ = {};
  for (auto& t : touches_) t.phase = TouchPhase::Ended;
  releasing_ = false;
}

void InputState::padButton(PadButton b, bool down) {
  tell({InputEvent::Kind::PadButton, false, int(b), down});
  int i = int(b);
  if (down && !padHeld_[i]) padDown_[i] = true;
  if (!down && padHeld_[i]) padUp_[i] = true;
  padHeld_[i] = down;
}

Vec2 InputState::padMove() const {
  if (padMoveToUi_) return {0, 0};
  Vec2 v{Gamepad::pastDeadZone(padAxis(PadAxis::LeftX)), -Gamepad::pastDeadZone(padAxis(PadAxis::LeftY))};
  v.x += float(getPadButton(PadButton::DpadRight)) - float(getPadButton(PadButton::DpadLeft));
  v.y += float(getPadButton(PadButton::DpadUp)) - float(getPadButton(PadButton::DpadDown));
  // Stick and d-pad can add up past 1: 0.5 + 1 is cut to 1.
  return {std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)};
}

void InputState::mouseButton(int button, bool down) {
  tell({InputEvent::Kind::MouseButton, false, button, down});
  if (button < 0 || button >= 3) return;
  if (down && !mouseHeld_[button]) mouseDown_[button] = true;
  if (!down && mouseHeld_[button]) mouseUp_[button] = true;
  mouseHeld_[button] = down;
}

void InputState::touch(int fingerId, TouchPhase phase, Vec2 p) {
  tell({InputEvent::Kind::Touch, false, fingerId, int(phase), p.x, p.y});
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  if (it == touches_.end()) {
    if (phase == TouchPhase::Ended) return;
    touches_.push_back({fingerId, p, {0, 0}, TouchPhase::Began});
    return;
  }
  it->deltaPosition += p - it->position;
  it->position = p;
  if (it->phase != TouchPhase::Began || phase == TouchPhase::Ended) it->phase = phase;
}

float InputState::axis(std::string_view name) const {
  // Mouse axes come from this frame's movement, 10 pixels reading 1, and win over a virtual axis
  // of the same name.
  if (name == "Mouse Y") return mouseDelta().y * 0.1f;
  if (name == "Mouse X") return mouseDelta().x * 0.1f;
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

}  // namespace zd
