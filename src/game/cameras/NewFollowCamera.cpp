#include "game/cameras/NewFollowCamera.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/time/Clock.h"

namespace game {

using namespace zd;

void NewFollowCamera::start() {
  target = World::current().findWithTag("Player");
  offset = transform().position() - target->transform().position();
  if (auto* camera = gameObject().getComponent<Camera>()) camera->followInDrawing(*target);
}

void NewFollowCamera::fixedUpdate() {
  Vec3 goal = target->transform().position() - offset;
  // A speed of 0 keeps the position, and the camera only turns.
  transform().setPosition(lerp(transform().position(), goal, Time::fixedDeltaTime() * speed));
  transform().lookAt(target->transform().position());
}

void NewFollowCamera::reflect(ClassBuilder<NewFollowCamera>& c) {
  c.field("speed", &NewFollowCamera::speed).field("offset", &NewFollowCamera::offset);
}

ZD_REGISTER_COMPONENT(NewFollowCamera);

}  // namespace game
