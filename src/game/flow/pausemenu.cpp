#include "game/flow/pausemenu.h"

#include "game/flow/GameConfigs.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Store.h"
#include "platform/time/Clock.h"

namespace game {

using namespace zd;

void pausemenu::start() { ResumeMenuParent->setActive(false); }

void pausemenu::update() {
  if (!Input::getKeyDown(Key::Escape)) return;
  // The key shows no interstitial.
  if (Time::timeScale() == 0) {
    Time::setTimeScale(1);
    ResumeMenuParent->setActive(false);
    Pausemenu->setActive(true);
  } else {
    pauseQuietly();
  }
}

// A player who looks away finds the level paused on return, as the key would have left it; a
// level already standing still (paused, or under the help) stays as it is.
void pausemenu::onLookAway() {
  if (Time::timeScale() != 0) pauseQuietly();
}

void pausemenu::pauseQuietly() {
  Time::setTimeScale(0);
  Pausemenu->setActive(false);
  ResumeMenuParent->setActive(true);
}

void pausemenu::OnButtonClick(std::string ButtonName) {
  if (ButtonName == "Pause") {
    GameConfigs::mee->ShowAd();
    Time::setTimeScale(0);
    Pausemenu->setActive(false);
    ResumeMenuParent->setActive(true);
  } else if (ButtonName == "Resume") {
    Time::setTimeScale(1);
    ResumeMenuParent->setActive(false);
    Pausemenu->setActive(true);
  } else if (ButtonName == "Retry") {
    GameConfigs::mee->ShowAd();
    // The load happens after this handler, so the steps below still run.
    Scenes::load(Scenes::activeName());
    Time::setTimeScale(1);
    ResumeMenuParent->setActive(false);
    Log::write("play btn Clicked");
    Store::setInt("health", 3);
  } else if (ButtonName == "Home") {
    GameConfigs::mee->ShowAd();
    Time::setTimeScale(1);
    Scenes::load("Menu");
    ResumeMenuParent->setActive(false);
  }
}

void pausemenu::reflect(ClassBuilder<pausemenu>& c) {
  c.field("ResumeMenuParent", &pausemenu::ResumeMenuParent)
      .field("Pausemenu", &pausemenu::Pausemenu)
      .method("OnButtonClick", &pausemenu::OnButtonClick);
}

ZD_REGISTER_COMPONENT(pausemenu);

}  // namespace game
