/*
 * Destroys its own object on colliding with one tagged "Enemy", and leaves that other object
 * alone.
 */
#include "game/level/destzombie.h"

#include "platform/core/Collision.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

using namespace zd;

void destzombie::onCollisionEnter(const Collision& collision) {
  if (collision.gameObject->tag == "Enemy") World::current().destroy(gameObject());
}

void destzombie::reflect(ClassBuilder<destzombie>&) {}

ZD_REGISTER_COMPONENT(destzombie);

}  // namespace game
