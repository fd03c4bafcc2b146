#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace zd {

class GameObject;
class InputState;
class Object;
class PointerRouter;

// Which button a pad or the keys act on, so every screen plays without a touch. A button can
// take the focus when a tap at its centre would reach it (nothing drawn above catches the tap
// first) and it is no pure hold button; its `focus` field makes it the screen's default
// ("first"), the one B and escape press ("back"), or never focused ("none"). While game controls
// are on screen (a hold button can be reached) the arrows and the stick drive the game, and only
// a default button such as DRIVE or BUY takes the focus. A, Enter and space press the focused
// button with a pointer of its own, so it gets the same down, up and click a finger would give.
// There a pad's Y moves the focus up into the buttons around the game (the top-up "+", pause):
// the d-pad and the stick go from button to button and no longer walk or steer, until Y or B
// hands them back to the game or the game controls leave the screen.
class UiFocus {
 public:
  enum class Direction { Up, Down, Left, Right };

  UiFocus(PointerRouter& pointers) : pointers_(pointers) {}

  // After the input phase: this frame's keys and pad buttons move, press or back out.
  void update(InputState& input);

  // The focused button now (chosen afresh when the last one cannot take it any more); null
  // when the screen has none.
  GameObject* focused();
  // Drawn highlighted only once a pad or a key was used, until the next finger or click.
  bool shown() const { return shown_; }
  // Puts the focus on `button` (it keeps it while it can take it).
  void focusOn(GameObject& button);
  bool gameControlsOnScreen();
  void move(Direction d);
  // The pad is among the buttons around the game controls (after Y), not driving.
  bool inHud() const { return hud_; }

  struct Candidate {
    GameObject* object;
    Vec2 centre;
    ScreenRect rect;
    bool first, back;
  };
  std::vector<Candidate> candidates(bool* gameControls = nullptr) const;

 private:
  void pressFocused();
  void press(GameObject& target);
  void release();
  bool pressBack();
  void enterHud();

  PointerRouter& pointers_;
  std::weak_ptr<Object> focused_;
  std::weak_ptr<Object> pressed_;
  bool shown_ = false;
  bool backPressed_ = false;
  bool padEscape_ = false;
  bool hud_ = false;
  int stickX_ = 0, stickY_ = 0;  // the left stick's last step, so one push moves once
  long long pointerPresses_ = 0;
};

}  // namespace zd
