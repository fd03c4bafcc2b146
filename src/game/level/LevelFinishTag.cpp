#include "game/level/LevelFinishTag.h"

#include "game/level/CoinCollection.h"
#include "game/level/playerHealthbar.h"
#include "game/state/LevelFinish.h"
#include "platform/core/Collision.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Clock.h"

namespace game {

using namespace zd;

void LevelFinishTag::onCollisionEnter(const Collision& collision) { reached(*collision.gameObject); }
void LevelFinishTag::onTriggerEnter(GameObject& other) { reached(other); }

// Every contact schedules its own call; the first one that runs replaces the scene, and the
// others go with it.
void LevelFinishTag::reached(const GameObject& other) {
  if (other.tag != "Player") return;
  if (gameObject().tag != "Finish") return;
  LevelFinish::reached(Time::clock().time());
  schedule("Calltocompleted", kDelaySeconds);
}

void LevelFinishTag::Calltocompleted() {
  if (CoinCollection::Instance) LevelFinish::settle(CoinCollection::Instance->Count, playerHealthbar::Health);
  Scenes::load("Win");
}

void LevelFinishTag::reflect(ClassBuilder<LevelFinishTag>& c) { c.method("Calltocompleted", &LevelFinishTag::Calltocompleted); }

ZD_REGISTER_COMPONENT(LevelFinishTag);

}  // namespace game
