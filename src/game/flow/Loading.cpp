/*
 * Polls the target's readiness each frame, then hands over to a routine that makes the load.
 */
#include "game/flow/Loading.h"

#include "platform/scene/SceneManager.h"

namespace game {

using namespace zd;

void Loading::update() {
  // Without waiting_, every further frame of the wait would start another routine.
  if (waiting_ || Scenes::readiness(levelName) != 1.0f) return;
  waiting_ = true;
  startRoutine(wait());
}

Routine Loading::wait() {
  co_await waitSeconds(2.0f);
  Scenes::load(levelName);
}

void Loading::reflect(ClassBuilder<Loading>&) {}

ZD_REGISTER_COMPONENT(Loading);

}  // namespace game
