/*
 * Turns the object about its own position, so a drag changes its orientation and leaves its place
 * alone.
 */
#include "game/cameras/gameobjectRoate.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace game {

using namespace zd;

void gameobjectRoate::update() {
  if (!Input::getMouseButton(0)) return;
  Transform& t = transform();
  t.rotateAround(t.position(), kRight, Input::getAxis("Mouse Y") * speed);
}

ZD_REGISTER_COMPONENT(gameobjectRoate);

}  // namespace game
