#include "game/level/Destroymenuplayer.h"

#include "game/cameras/newsmoothfollow.h"
#include "platform/core/Collision.h"

namespace game {

using namespace zd;

void Destroymenuplayer::onCollisionEnter(const Collision& collision) {
  if (collision.gameObject->tag != "Player") return;
  Ref<newsmoothfollow> follow(car->getComponent<newsmoothfollow>());
  follow->setEnabled(false);
  if (failtag.valid()) failtag->stopLevel();
}

void Destroymenuplayer::reflect(ClassBuilder<Destroymenuplayer>& c) {
  c.field("car", &Destroymenuplayer::car).field("failtag", &Destroymenuplayer::failtag);
}

ZD_REGISTER_COMPONENT(Destroymenuplayer);

}  // namespace game
