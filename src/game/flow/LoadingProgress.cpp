#include "game/flow/LoadingProgress.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/flow/LevelTitles.h"
#include "game/flow/Loading.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Clock.h"

namespace game {

using namespace zd;

void LoadingProgress::start() {
  LevelTitle t = LevelTitles::of(Loading::levelName);
  if (title.valid()) title->text = t.title;
  if (hint.valid()) hint->text = t.hint;
}

void LoadingProgress::update() {
  const float readiness = Scenes::readiness(Loading::levelName);
  if (ready_) waited_ += Time::deltaTime();
  ready_ = ready_ || readiness == 1.0f;
  constexpr float loadShare = 0.25f;
  fraction_ = loadShare * readiness + (1 - loadShare) * std::clamp(waited_ / waitSeconds, 0.0f, 1.0f);
  if (bar.valid()) bar->fillAmount = fraction_;
  if (percent.valid())
    percent->show("loading.percent", {{"percent", std::to_string(static_cast<int>(std::floor(fraction_ * 100)))}});
}

void LoadingProgress::reflect(ClassBuilder<LoadingProgress>& c) {
  c.field("bar", &LoadingProgress::bar)
      .field("title", &LoadingProgress::title)
      .field("hint", &LoadingProgress::hint)
      .field("percent", &LoadingProgress::percent)
      .field("waitSeconds", &LoadingProgress::waitSeconds);
}

ZD_REGISTER_COMPONENT(LoadingProgress);

}  // namespace game
