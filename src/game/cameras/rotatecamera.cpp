#include "game/cameras/rotatecamera.h"

#include "platform/core/GameObject.h"

namespace game {

using namespace zd;

void rotatecamera::update() {
  transform().rotate({speed, 0, 0});
  // Asked again every frame: from 15.5 s after the first frame on, one arrives every frame.
  schedule("Calltostop", 15.5f);
}

void rotatecamera::Calltostop() { speed = 0; }

void rotatecamera::reflect(ClassBuilder<rotatecamera>& c) {
  c.field("speed", &rotatecamera::speed).method("Calltostop", &rotatecamera::Calltostop);
}

ZD_REGISTER_COMPONENT(rotatecamera);

}  // namespace game
