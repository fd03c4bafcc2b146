// What the run recorder learns from the game: which scenes are levels, how a level ended, where
// the player's car is (or the character, before boarding), the coins and the health.
#include <cctype>
#include <cmath>

#include "game/flow/GameConfigs.h"
#include "game/level/CarsActivate.h"
#include "game/level/CoinCollection.h"
#include "game/level/GameplayManager.h"
#include "game/level/playerHealthbar.h"
#include "platform/app/Engine.h"
#include "platform/app/RunRecorder.h"
#include "platform/replay/RunCarry.h"

namespace game {

namespace {

using namespace zd;

bool isLevel(const std::string& scene) {
  if (scene.size() <= 5 || scene.compare(0, 5, "Level") != 0) return false;
  for (size_t i = 5; i < scene.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(scene[i]))) return false;
  return true;
}

Run::Outcome outcomeOf(const std::string& next) {
  if (next == "Win") return Run::Outcome::Win;
  if (next == "Fail") return Run::Outcome::Fail;
  return Run::Outcome::Quit;
}

bool shown(const Ref<GameObject>& o) { return o.valid() && o->activeInHierarchy(); }

// The car the player drives, or null on foot.
GameObject* drivenCar() {
  if (!CarsActivate::instance.valid()) return nullptr;
  CarsActivate* garage = CarsActivate::instance.get();
  for (auto* car : {&garage->Playcar1, &garage->Playcar2, &garage->Playcar3, &garage->Playcar4, &garage->Playcar5})
    if (shown(*car)) return car->raw();
  return nullptr;
}

bool poseOf(Pose& out) {
  GameObject* o = drivenCar();
  if (!o && CarsActivate::instance.valid() && shown(CarsActivate::instance->Walkcharecter1))
    o = CarsActivate::instance->Walkcharecter1.raw();
  if (!o) return false;
  out.position = o->transform().position();
  out.rotation = o->transform().rotation();
  return true;
}

const bool installed [[maybe_unused]] = [] {
  RunRecorder::setProbe({isLevel, outcomeOf, poseOf, [] { return drivenCar() == nullptr; },
                         [] { return CoinCollection::Instance ? CoinCollection::Instance->Count : 0; },
                         [] { return int32_t(std::lround(std::max(0.0f, playerHealthbar::Health))); }});
  // The boot object lives on through every scene (a pause shows its interstitial), and the
  // character chosen in the menu is who walks in the level.
  RunCarry::add({"game.boot",
                 [](Services&) -> std::optional<StoredValue> {
                   if (!GameConfigs::mee.valid()) return std::nullopt;
                   return StoredValue(int32_t(1));
                 },
                 [](Services&, const StoredValue&) {
                   Engine& e = Engine::current();
                   GameObject& o = e.world.create("GameConfigs");
                   Engine::markStarted(o.addComponent<GameConfigs>());
                 }});
  RunCarry::add({"game.character",
                 [](Services&) -> std::optional<StoredValue> { return StoredValue(GameplayManager::CurrentCharecterSelected); },
                 [](Services&, const StoredValue& v) {
                   if (auto* i = std::get_if<int32_t>(&v)) GameplayManager::CurrentCharecterSelected = *i;
                 }});
  return true;
}();

}  // namespace

}  // namespace game
