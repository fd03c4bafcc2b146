#include "game/flow/menubtns.h"

#include "game/flow/GameConfigs.h"
#include "game/flow/Loading.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Store.h"

namespace game {

using namespace zd;

namespace {
// Every draw is a level of the table, so "Level5" is reachable too.
constexpr int32_t kFirstDrawnLevel = 2, kLastDrawnLevel = 5;
}  // namespace

void menubtns::Play() {
  GameConfigs::mee->ShowAd();
  if (!Store::hasKey("menufirsrtime")) {
    Log::write("firsttime");
    Store::setInt("menufirsrtime", 2);
    Log::write("firsttimework");
    throughLoading("Level1");
    return;
  }
  drawLevel();
}

void menubtns::Next() {
  GameConfigs::mee->ShowAd();
  drawLevel();
}

void menubtns::Retry() {
  GameConfigs::mee->ShowAd();
  loadLevel(Randamnumber);
}

void menubtns::Home() {
  GameConfigs::mee->ShowAd();
  throughLoading("Menu");
}

void menubtns::More() {
  GameConfigs::mee->ShowMoreGames();
  Log::write("more...");
}

void menubtns::drawLevel() {
  Randamnumber = Random::range(kFirstDrawnLevel, kLastDrawnLevel + 1);
  Log::write("Randam Number" + std::to_string(Randamnumber));
  loadLevel(Randamnumber);
}

void menubtns::loadLevel(int32_t number) {
  if (number < 2 || number > 5) return;
  throughLoading("Level" + std::to_string(number));
}

void menubtns::throughLoading(const std::string& scene) {
  Loading::levelName = scene;
  Scenes::load("Loading");
}

void menubtns::reflect(ClassBuilder<menubtns>& c) {
  c.field("Randamnumber", &menubtns::Randamnumber)
      .method("Play", &menubtns::Play)
      .method("Next", &menubtns::Next)
      .method("Retry", &menubtns::Retry)
      .method("Home", &menubtns::Home)
      .method("More", &menubtns::More);
}

ZD_REGISTER_COMPONENT(menubtns);

}  // namespace game
