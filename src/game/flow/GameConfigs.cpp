/*
 * Runs the boot sequence: awake publishes the component in mee, then start schedules the ad
 * request and, 1.5 s after it, the menu. Both are scheduled by strings that must match the names
 * registered in reflect.
 */
#include "game/flow/GameConfigs.h"

#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Store.h"

namespace game {

using namespace zd;

void GameConfigs::awake() {
  mee = this;
  // Buttons in later scenes call through mee without checking it, so this object has to outlive
  // the menu load.
  World::current().keepAlive(gameObject());
}

void GameConfigs::start() {
  schedule("RequestTavrin", 1.0f);
  schedule("LoadMenu", 2.5f);
  if (!Store::hasKey("isFirstTime")) Store::setInt("isFirstTime", 1);
}

void GameConfigs::LoadMenu() { Scenes::load("Menu"); }

// RequestTavrin, ShowAd and ShowMoreGames live with the ad glue in game/ads/GameConfigsAds.cpp.

void GameConfigs::reflect(ClassBuilder<GameConfigs>& c) {
  c.method("LoadMenu", &GameConfigs::LoadMenu)
      .method("RequestTavrin", &GameConfigs::RequestTavrin)
      .method("ShowAd", &GameConfigs::ShowAd)
      .method("ShowMoreGames", &GameConfigs::ShowMoreGames);
}

ZD_REGISTER_COMPONENT(GameConfigs);

}  // namespace game
