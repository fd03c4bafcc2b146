// The game's process-wide values, saved while a watched run plays its level on its own engine
// and set back after, so the screen it was opened from comes back as it was.
#include "game/cameras/MenuCamera.h"
#include "game/cameras/newsmoothfollow.h"
#include "game/flow/GameConfigs.h"
#include "game/flow/Loading.h"
#include "game/flow/menubtns.h"
#include "game/level/CarsActivate.h"
#include "game/level/CoinCollection.h"
#include "game/level/GameplayManager.h"
#include "game/level/playerHealthbar.h"
#include "game/screens/Bikeselanim.h"
#include "game/state/LevelFinish.h"
#include "platform/app/SavedStatics.h"

namespace game {

namespace {

using zd::SavedStatics;

const bool saved [[maybe_unused]] = [] {
  SavedStatics::addValue("GameConfigs.mee", GameConfigs::mee);
  SavedStatics::addValue("CoinCollection.Instance", CoinCollection::Instance);
  SavedStatics::addValue("playerHealthbar.Health", playerHealthbar::Health);
  SavedStatics::addValue("CarsActivate.instance", CarsActivate::instance);
  SavedStatics::addValue("Bikeselanim.instance", Bikeselanim::instance);
  SavedStatics::addValue("GameplayManager.TotalCharacters", GameplayManager::TotalCharacters);
  SavedStatics::addValue("GameplayManager.CurrentCharecterSelected", GameplayManager::CurrentCharecterSelected);
  SavedStatics::addValue("newsmoothfollow.totalLoadCount", newsmoothfollow::totalLoadCount);
  SavedStatics::addValue("MenuCamera.popupShowing", MenuCamera::popupShowing);
  SavedStatics::addValue("menubtns.PlayedLevel", menubtns::PlayedLevel);
  SavedStatics::addValue("Loading.levelName", Loading::levelName);
  SavedStatics::add("LevelFinish",
                    []() -> SavedStatics::Restore { return [kept = LevelFinish::state()] { LevelFinish::setState(kept); }; });
  return true;
}();

}  // namespace

}  // namespace game
