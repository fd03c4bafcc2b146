/*
 * Works out where the element's screen rect would lie at the requested start and, for each axis
 * given, moves that start further out only if part of the rect would still show.
 */
#include "game/screens/SlideIn.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"

namespace game {

using namespace zd;

TweenArgs SlideIn::offScreen(GameObject& element, TweenArgs args) {
  PointerRouter* pointers = PointerRouter::currentOrNull();
  if (!pointers || args.local || !element.getComponent<RectTransform>()) return args;
  const Vec2 screen{float(Input::screenWidth()), float(Input::screenHeight())};
  const float scale = RectTransform::canvasScale(int(screen.x), int(screen.y));
  // The scale is a divisor below, so zero or less returns the request unchanged.
  if (scale <= 0) return args;
  // A world move of d shifts the rect by d * scale pixels.
  const ScreenRect rect = pointers->rectOf(element);
  const Vec3 at = element.transform().position();
  auto push = [&](std::optional<float>& value, int axis) {
    if (!value) return;
    const float shift = (*value - at[axis]) * scale;
    const float lo = rect.min[axis] + shift, hi = rect.max[axis] + shift;
    // At scale 1, an element at 900 with its right edge at pixel 2500 and a start of -1500 would
    // still reach pixel 100; the start becomes -1610, which puts that edge at -10.
    if (*value < at[axis] && hi > 0) value = std::floor(at[axis] - rect.max[axis] / scale - kClear);
    if (*value > at[axis] && lo < screen[axis]) value = std::ceil(at[axis] + (screen[axis] - rect.min[axis]) / scale + kClear);
  };
  push(args.x, 0);
  push(args.y, 1);
  return args;
}

}  // namespace game
