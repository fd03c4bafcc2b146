#include "game/level/CoinCollection.h"

#include <string>

#include "game/state/LevelFinish.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Clock.h"

namespace game {

using namespace zd;

void CoinCollection::start() {
  Instance = std::static_pointer_cast<CoinCollection>(shared_from_this());
  Count = 0;
  LevelFinish::begin(Scenes::activeName(), Time::clock().time());  // the level's clock starts with its counter
}

void CoinCollection::update() { CountText->text = std::to_string(Count); }

void CoinCollection::reflect(ClassBuilder<CoinCollection>& c) {
  c.field("CountText", &CoinCollection::CountText).field("Count", &CoinCollection::Count);
}

ZD_REGISTER_COMPONENT(CoinCollection);

}  // namespace game
