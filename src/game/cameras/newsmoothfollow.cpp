#include "game/cameras/newsmoothfollow.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/time/Clock.h"

namespace game {

using namespace zd;

void newsmoothfollow::start() {
  Player1 = World::current().findWithTag("Player");
  Player1->transform();  // no "Player": the first frame stops here, without a target
  camviewvalue = 1;
  if (auto* camera = gameObject().getComponent<Camera>()) camera->followInDrawing(*Player1);
}

void newsmoothfollow::update() {
  Vec3 goal = Player1->transform().position() + relCameraPos;
  // The step is a share of the remaining gap: at 0.02 s a frame it is 0.06, so 10 units away moves
  // 0.6.
  transform().setPosition(lerp(transform().position(), goal, Time::deltaTime() * 3));
  transform().lookAt(Player1->transform().position());
  ViewingPosCheck(goal);
}

bool newsmoothfollow::ViewingPosCheck(Vec3 checkPos) {
  newPos = checkPos;
  return true;
}

void newsmoothfollow::Cam() {
  if (!Player1.valid()) return;
  const Transform& player = Player1->transform();
  float angle = lerpAngle(transform().eulerAngles().y, player.eulerAngles().y - 173, rotationDamping * Time::deltaTime());
  float y = lerp(transform().position().y, player.position().y + height, heightDamping * Time::deltaTime());
  // This overwrites the height too, so y had to be eased from the old position first; it is put
  // back below.
  transform().setPosition(player.position() - distance * (angleAxis(angle, kUp) * kForward));
  Vec3 p = transform().position();
  transform().setPosition({p.x, y - 0.4f, p.z + 1});
  transform().lookAt(player.position());
}

void newsmoothfollow::SmoothLookAt() {
  // The aim point lies 10 units along the world's z axis from the player, whichever way the player
  // faces.
  Quat goal = lookRotation(Player1->transform().position() + Vec3(0, 0, 10) - transform().position(), kUp);
  transform().setRotation(nlerp(transform().rotation(), goal, smooth1 * Time::deltaTime()));
}

void newsmoothfollow::reflect(ClassBuilder<newsmoothfollow>& c) {
  c.field("heightDamping", &newsmoothfollow::heightDamping)
      .field("rotationDamping", &newsmoothfollow::rotationDamping)
      .field("smooth1", &newsmoothfollow::smooth1)
      .field("relCameraPos", &newsmoothfollow::relCameraPos)
      .field("camview1", &newsmoothfollow::camview1)
      .method("Cam", &newsmoothfollow::Cam)
      .method("SmoothLookAt", &newsmoothfollow::SmoothLookAt);
}

ZD_REGISTER_COMPONENT(newsmoothfollow);

}  // namespace game
