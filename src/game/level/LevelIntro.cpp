#include "game/level/LevelIntro.h"

#include <algorithm>

#include "platform/time/Clock.h"

namespace game {

using namespace zd;

void LevelIntro::start() {
  titleAlpha_ = title->color.a;
  hintAlpha_ = hint->color.a;
  backdropAlpha_ = backdrop->color.a;
}

void LevelIntro::update() {
  shown_ += Time::deltaTime();
  float left = seconds - shown_;
  float a = fade > 0 ? std::clamp(left / fade, 0.0f, 1.0f) : (left > 0 ? 1.0f : 0.0f);
  if (Time::timeScale() == 0) a = 0;  // a stopped level's own panel (pause, fail) stands alone
  title->color.a = titleAlpha_ * a;
  hint->color.a = hintAlpha_ * a;
  backdrop->color.a = backdropAlpha_ * a;
  if (left > 0) return;
  // Switched off rather than deactivated: the banner leaves no trace of its own.
  title->setEnabled(false);
  hint->setEnabled(false);
  backdrop->setEnabled(false);
  setEnabled(false);
}

void LevelIntro::reflect(ClassBuilder<LevelIntro>& c) {
  c.field("title", &LevelIntro::title)
      .field("hint", &LevelIntro::hint)
      .field("backdrop", &LevelIntro::backdrop)
      .field("seconds", &LevelIntro::seconds)
      .field("fade", &LevelIntro::fade);
}

ZD_REGISTER_COMPONENT(LevelIntro);

}  // namespace game
