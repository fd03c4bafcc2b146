/*
 * Springs a popup's panel and two buttons up from zero scale when the component starts, each with
 * its own tween but all on the clock `unscaledTime` picks.
 */
#include "game/screens/poupAnim.h"

#include "platform/tween/Tween.h"

namespace game {

using namespace zd;

void poupAnim::start() {
  Tween::scaleFrom(*popup, {.x = 0, .y = 0, .delay = 0.02f, .ease = EaseType::spring, .unscaled = unscaledTime});
  Tween::scaleFrom(*close, {.x = 0, .y = 0, .delay = 0.02f, .ease = EaseType::spring, .unscaled = unscaledTime});
  // This delay is 0.05 s against 0.02 s above, so this button starts 0.03 s after the other two.
  Tween::scaleFrom(*ok, {.x = 0, .y = 0, .delay = 0.05f, .ease = EaseType::spring, .unscaled = unscaledTime});
}

void poupAnim::reflect(ClassBuilder<poupAnim>& c) {
  c.field("popup", &poupAnim::popup)
      .field("close", &poupAnim::close)
      .field("ok", &poupAnim::ok)
      .field("unscaledTime", &poupAnim::unscaledTime);
}

ZD_REGISTER_COMPONENT(poupAnim);

}  // namespace game
