#include "game/flow/menubtns.h"

#include "game/flow/GameConfigs.h"
#include "game/flow/Loading.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Store.h"
#include "platform/time/Clock.h"

namespace game {

using namespace zd;

namespace {
// Every draw is a level of the table, so "Level5" is reachable too. The table also holds
// Level1, which no draw gives: its fail panel retries it.
constexpr int32_t kFirstDrawnLevel = 2, kLastDrawnLevel = 5;
constexpr int32_t kFirstLevel = 1, kLastLevel = 5;
}  // namespace

void menubtns::awake() {
  if (retriesPlayedLevel && PlayedLevel != 0) Randamnumber = PlayedLevel;
}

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
  if (number < kFirstLevel || number > kLastLevel) return;
  throughLoading("Level" + std::to_string(number));
}

int32_t menubtns::levelNumberOf(const std::string& scene) {
  for (int32_t number = kFirstLevel; number <= kLastLevel; ++number)
    if (scene == "Level" + std::to_string(number)) return number;
  return 0;
}

void menubtns::throughLoading(const std::string& scene) {
  // A level's fail panel leaves a stopped level, and the loading screen counts game time.
  if (Time::timeScale() != 1) Time::setTimeScale(1);
  Loading::levelName = scene;
  Scenes::load("Loading");
}

void menubtns::reflect(ClassBuilder<menubtns>& c) {
  c.field("Randamnumber", &menubtns::Randamnumber)
      .field("retriesPlayedLevel", &menubtns::retriesPlayedLevel)
      .method("Play", &menubtns::Play)
      .method("Next", &menubtns::Next)
      .method("Retry", &menubtns::Retry)
      .method("Home", &menubtns::Home)
      .method("More", &menubtns::More);
}

ZD_REGISTER_COMPONENT(menubtns);

}  // namespace game
