#include "game/level/moveobject.h"

#include "platform/time/Clock.h"

namespace game {

using namespace zd;

void moveobject::start() { lastposition = transform().position(); }

void moveobject::update() {
  const auto& waypoints = pathtofollow->pathobjs;
  const int32_t count = static_cast<int32_t>(waypoints.size());
  if (count == 0 || currentwaypathid < 0) return;
  // Past the end: keep to the last waypoint.
  const bool ended = currentwaypathid >= count;
  const GameObject& w = *waypoints[ended ? count - 1 : currentwaypathid];
  Transform& t = transform();
  Vec3 goal = w.transform().position();
  // Each world read walks the parent chain: read once, and again only after the move.
  Vec3 here = t.position();
  float d = glm::distance(goal, here);
  t.setPosition(moveTowards(here, goal, Time::deltaTime() * speed));
  Vec3 ahead = goal - t.position();
  // Standing on the waypoint gives no direction: keep the current facing.
  if (glm::length(ahead) > 1e-5f) t.setRotation(slerp(t.rotation(), lookRotation(ahead, kUp), Time::deltaTime() * rotationspeed));
  if (!ended && d <= reachdistance) ++currentwaypathid;
}

void moveobject::reflect(ClassBuilder<moveobject>& c) {
  c.field("pathtofollow", &moveobject::pathtofollow)
      .field("currentwaypathid", &moveobject::currentwaypathid)
      .field("speed", &moveobject::speed)
      .field("rotationspeed", &moveobject::rotationspeed)
      .field("pathname", &moveobject::pathname);
}

ZD_REGISTER_COMPONENT(moveobject);

}  // namespace game
