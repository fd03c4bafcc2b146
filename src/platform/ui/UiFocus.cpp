#include "platform/ui/UiFocus.h"

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"

namespace zd {

namespace {
constexpr float kStickStep = 0.5f;  // a push of the stick this far moves the focus once

int stickStep(float v, int last) {
  if (std::abs(v) < kStickStep * 0.6f) return 0;  // back near the centre: the next push counts
  if (std::abs(v) < kStickStep) return last;
  return v > 0 ? 1 : -1;
}
}  // namespace

std::vector<UiFocus::Candidate> UiFocus::candidates(bool* gameControls) const {
  std::vector<GameObject*> order = pointers_.drawOrder();
  std::vector<ScreenRect> rects(order.size());
  std::vector<bool> catches(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    rects[i] = pointers_.rectOf(*order[i]);
    catches[i] = order[i]->getComponent<RectTransform>()->raycastTarget;
  }
  if (gameControls) *gameControls = false;
  std::vector<Candidate> out;
  for (size_t i = 0; i < order.size(); ++i) {
    auto* button = order[i]->getComponent<Button>();
    if (!button || !button->isActiveAndEnabled() || !catches[i]) continue;
    Vec2 size = rects[i].max - rects[i].min;
    if (size.x < 1 || size.y < 1) continue;  // shrunk away
    Vec2 centre = rects[i].centre();
    bool reached = true;
    for (size_t j = i + 1; j < order.size() && reached; ++j) reached = !(catches[j] && rects[j].contains(centre));
    if (!reached) continue;
    bool hold = button->onClick.empty() && (!button->onDown.empty() || !button->onUp.empty());
    if (hold) {
      if (gameControls) *gameControls = true;
      continue;
    }
    if (button->focus == "none") continue;
    auto says = [&](std::string_view word) { return button->focus.find(word) != std::string::npos; };
    out.push_back({order[i], centre, rects[i], says("first"), says("back")});
  }
  return out;
}

bool UiFocus::gameControlsOnScreen() {
  bool controls = false;
  candidates(&controls);
  return controls;
}

GameObject* UiFocus::focused() {
  bool controls = false;
  std::vector<Candidate> all = candidates(&controls);
  auto current = std::static_pointer_cast<GameObject>(focused_.lock());
  GameObject* pick = nullptr;
  const bool anyButton = !controls || hud_;
  for (auto& c : all)
    if (c.object == current.get() && (anyButton || c.first)) pick = c.object;
  if (!pick)
    for (auto& c : all)
      if (c.first) {
        pick = c.object;
        break;
      }
  if (!pick && !controls && !all.empty()) pick = all.front().object;
  focused_ = pick ? pick->weak_from_this() : std::weak_ptr<Object>();
  return pick;
}

void UiFocus::focusOn(GameObject& button) { focused_ = button.weak_from_this(); }

void UiFocus::move(Direction d) {
  GameObject* from = focused();
  if (!from || (!hud_ && gameControlsOnScreen())) return;
  Vec2 dir = d == Direction::Up     ? Vec2(0, 1)
             : d == Direction::Down ? Vec2(0, -1)
             : d == Direction::Left ? Vec2(-1, 0)
                                    : Vec2(1, 0);
  const ScreenRect fromRect = pointers_.rectOf(*from);
  const Vec2 c = fromRect.centre();
  const bool horizontal = dir.y == 0;
  // First the buttons in line with this one (their rects overlap it across the way pressed: the
  // same row or column), nearest first; only without one, those off to the side.
  auto inLine = [&](const ScreenRect& r) {
    return horizontal ? r.min.y < fromRect.max.y && r.max.y > fromRect.min.y
                      : r.min.x < fromRect.max.x && r.max.x > fromRect.min.x;
  };
  GameObject* best = nullptr;
  bool bestInLine = false;
  float bestScore = std::numeric_limits<float>::max();
  for (auto& cand : candidates()) {
    if (cand.object == from) continue;
    Vec2 v = cand.centre - c;
    float along = glm::dot(v, dir), aside = std::abs(v.x * dir.y - v.y * dir.x);
    if (along < 1 || aside > 2 * along) continue;  // more that way than aside, a row above a button included
    bool line = inLine(cand.rect);
    // Straight ahead beats off to the side: the sideways distance counts twice.
    float score = along + 2 * aside;
    if ((line && !bestInLine) || (line == bestInLine && score < bestScore)) {
      best = cand.object, bestScore = score, bestInLine = line;
    }
  }
  if (best) focused_ = best->weak_from_this();
}

// The top of the screen is where the buttons around the game sit; the leftmost of the top row.
void UiFocus::enterHud() {
  const Candidate* top = nullptr;
  std::vector<Candidate> all = candidates();
  for (auto& c : all)
    if (!top || c.centre.y > top->centre.y + 0.5f || (std::abs(c.centre.y - top->centre.y) <= 0.5f && c.centre.x < top->centre.x))
      top = &c;
  if (!top) return;
  hud_ = true;
  focused_ = top->object->weak_from_this();
}

void UiFocus::press(GameObject& target) {
  release();
  pressed_ = target.weak_from_this();
  pointers_.pointerDown(PointerRouter::kFocusPointer, pointers_.rectOf(target).centre());
}

void UiFocus::release() {
  auto target = std::static_pointer_cast<GameObject>(pressed_.lock());
  pressed_.reset();
  if (!target) return;
  // Up where the button is now: a button that moved on still gets its click.
  pointers_.pointerUp(PointerRouter::kFocusPointer, pointers_.rectOf(*target).centre());
}

void UiFocus::pressFocused() {
  if (GameObject* f = focused()) press(*f);
}

bool UiFocus::pressBack() {
  for (auto& c : candidates())
    if (c.back) {
      press(*c.object);
      return true;
    }
  return false;
}

void UiFocus::update(InputState& in) {
  if (pointers_.touchPresses() != pointerPresses_) {
    pointerPresses_ = pointers_.touchPresses();
    shown_ = false;
  }
  auto padDown = [&](PadButton b) { return in.getPadButtonDown(b); };
  auto padUp = [&](PadButton b) { return in.getPadButtonUp(b); };

  // Y goes up among the buttons around the game and back; B comes back too.
  bool handBack = false;
  if (hud_ || padDown(PadButton::Y)) {
    if (!gameControlsOnScreen()) {
      hud_ = false;  // a panel came up over the controls: its own buttons have the focus
    } else if (padDown(PadButton::Y)) {
      shown_ = true;
      if (hud_)
        hud_ = false;
      else
        enterHud();
    } else if (padDown(PadButton::B)) {
      hud_ = false;
      handBack = true;
    }
  }
  in.setPadMoveToUi(hud_);

  // Start pauses and resumes a level as the escape key does.
  if (padDown(PadButton::Start)) in.keyDown(Key::Escape);
  if (padUp(PadButton::Start)) in.keyUp(Key::Escape);

  int sx = stickStep(in.padAxis(PadAxis::LeftX), stickX_), sy = stickStep(in.padAxis(PadAxis::LeftY), stickY_);
  bool stepX = sx != 0 && sx != stickX_, stepY = sy != 0 && sy != stickY_;
  stickX_ = sx, stickY_ = sy;
  struct Step {
    bool pressed;
    Direction d;
  } steps[] = {
      {in.getKeyDown(Key::Up) || padDown(PadButton::DpadUp) || (stepY && sy < 0), Direction::Up},
      {in.getKeyDown(Key::Down) || padDown(PadButton::DpadDown) || (stepY && sy > 0), Direction::Down},
      {in.getKeyDown(Key::Left) || padDown(PadButton::DpadLeft) || (stepX && sx < 0), Direction::Left},
      {in.getKeyDown(Key::Right) || padDown(PadButton::DpadRight) || (stepX && sx > 0), Direction::Right},
  };
  for (auto& s : steps)
    if (s.pressed) {
      shown_ = true;
      move(s.d);
    }

  bool confirmDown = in.getKeyDown(Key::Enter) || in.getKeyDown(Key::Space) || padDown(PadButton::A);
  bool confirmUp = in.getKeyUp(Key::Enter) || in.getKeyUp(Key::Space) || padUp(PadButton::A);
  // Start is the escape key all through: on a panel it closes the panel, never what lies beneath.
  bool backDown = in.getKeyDown(Key::Escape);
  bool padBackDown = padDown(PadButton::B) && !handBack;
  bool backUp = in.getKeyUp(Key::Escape) || padUp(PadButton::B);

  if (confirmUp || (backUp && backPressed_)) {
    backPressed_ = false;
    release();
  }
  if (confirmDown) {
    shown_ = true;
    pressFocused();
  }
  if (backDown || padBackDown) {
    shown_ = true;
    if (pressBack()) {
      backPressed_ = true;
      in.consumeKeyDown(Key::Escape);  // the panel closes; the level beneath does not pause too
    } else if (padBackDown) {
      in.keyDown(Key::Escape);  // nothing to close: B is the escape key, as in a level
      padEscape_ = true;
    }
  }
  if (padEscape_ && padUp(PadButton::B)) {
    padEscape_ = false;
    in.keyUp(Key::Escape);
  }
}

}  // namespace zd
