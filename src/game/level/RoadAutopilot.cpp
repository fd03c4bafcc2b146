#include "game/level/RoadAutopilot.h"

#include <algorithm>
#include <cmath>

#include "game/level/waypathfollow.h"
#include "platform/app/InputScript.h"
#include "platform/physics/DrivableCar.h"

namespace game {

using namespace zd;

namespace {

float yawOf(Vec2 d) { return glm::degrees(std::atan2(d.x, d.y)); }  // 0 along +Z, 90 along +X
// Keeps turns the short way round: 350 becomes -10.
float wrap180(float deg) { return std::remainder(deg, 360.0f); }

void engage(Engine& e, const InputScript::Action&, InputScript&) {
  if (auto* pilot = e.module<RoadAutopilot>()) pilot->engage();
}
bool noArgs(const InputScript::Action&, std::string&) { return true; }

const bool verb [[maybe_unused]] = InputScript::registerVerb({"autodrive", 0, 0, engage, noArgs});

}  // namespace

ZD_ENGINE_MODULE(roadAutopilot, [](Services&) -> std::unique_ptr<Engine::Module> {
  Engine& e = Engine::current();  // the engine being built
  auto m = std::make_unique<RoadAutopilot>(e);
  e.addWork(Engine::Phase::Input, [p = m.get()] { p->drive(); });
  return m;
});

void RoadAutopilot::press(Button& b, bool down) {
  // Only a change sends events, so `drive` can state the wanted position every frame.
  if (b.held == down) return;
  if (!down) {
    // Lift the finger where it went down, even if the button has gone since.
    engine_.input.touch(b.finger, TouchPhase::Ended, b.at);
    engine_.pointers.pointerUp(b.finger, b.at);
    b.held = false;
    return;
  }
  GameObject* o = engine_.pointers.findUiObject(b.name);
  // `held` stays false, so a button that appears later is pressed on a later call.
  if (!o) return;
  b.at = engine_.pointers.rectOf(*o).centre();
  engine_.input.touch(b.finger, TouchPhase::Began, b.at);
  engine_.pointers.pointerDown(b.finger, b.at);
  b.held = true;
}

void RoadAutopilot::releaseAll() {
  for (Button* b : {&accelerate_, &brake_, &left_, &right_}) press(*b, false);
}

bool RoadAutopilot::findRoute() {
  // The route is kept while its object lives; once the reference is no longer valid, the next call
  // searches again.
  if (routeObject_.valid()) return route_.size() >= 2;
  GameObject* o = engine_.world.find("RoadPath");
  auto* path = o ? o->getComponent<waypathfollow>() : nullptr;
  if (!path) return false;
  routeObject_ = o;
  route_.clear();
  routeAlong_.clear();
  for (auto& w : path->pathobjs) {
    if (!w.valid()) continue;
    Vec3 p = w->transform().position();
    route_.push_back({p.x, p.z});
    // Running distance to each point: (0,0), (3,4), (3,10) give 0, 5, 11. The point is pushed
    // first, so `size() - 2` is the one before it.
    routeAlong_.push_back(routeAlong_.empty() ? 0 : routeAlong_.back() + glm::distance(route_[route_.size() - 2], route_.back()));
  }
  segment_ = 0;
  // Negative means that no timer is running.
  stuckSince_ = reverseUntil_ = -1;
  return route_.size() >= 2;
}

float RoadAutopilot::nearestAlong(Vec2 p) {
  // Only a little way back and some way ahead: a road that comes near itself elsewhere must
  // not pull the driver there.
  size_t from = segment_ > 2 ? segment_ - 2 : 0, to = std::min(route_.size() - 1, segment_ + 8);
  float best = 1e30f, bestAlong = 0;
  // At segment 5 of a long route this tries segments 3 to 12. The bounds are fixed beforehand, so
  // updating `segment_` inside the loop doesn't shift them.
  for (size_t i = from; i < to; ++i) {
    Vec2 a = route_[i], ab = route_[i + 1] - a;
    float len2 = glm::dot(ab, ab);
    // Clamped to the segment's ends; a segment of no length counts as its start point.
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
    float d = glm::distance(p, a + ab * t);
    if (d < best) best = d, bestAlong = routeAlong_[i] + t * std::sqrt(len2), segment_ = i;
  }
  return bestAlong;
}

Vec2 RoadAutopilot::routeAt(float along) const {
  along = std::clamp(along, 0.0f, routeAlong_.back());
  size_t i = size_t(std::upper_bound(routeAlong_.begin(), routeAlong_.end(), along) - routeAlong_.begin());
  // Keeps both `i - 1` and `i` in range, also at the very end, where the search finds no later
  // point. With distances 0, 5, 11, an `along` of 8 gives point 2 and a `t` of 0.5.
  i = std::clamp<size_t>(i, 1, route_.size() - 1);
  float span = routeAlong_[i] - routeAlong_[i - 1];
  float t = span > 0 ? (along - routeAlong_[i - 1]) / span : 0;
  return route_[i - 1] + (route_[i] - route_[i - 1]) * t;
}

// Samples the route every 4 units and returns the largest heading change from here, in degrees, to
// either side.
float RoadAutopilot::turnAhead(float along, float ahead) const {
  float base = yawOf(routeAt(along + 2) - routeAt(along)), most = 0;
  for (float s = along + 4; s <= along + ahead; s += 4)
    most = std::max(most, std::abs(wrap180(yawOf(routeAt(s + 2) - routeAt(s)) - base)));
  return most;
}

void RoadAutopilot::drive() {
  if (!engaged_) return;
  DrivableCar* car = DrivableCar::active();
  if (!car || !car->inWorld() || !car->isActiveAndEnabled() || !findRoute()) return releaseAll();

  Transform& t = car->transform();
  Vec2 at{t.position().x, t.position().z}, facing{t.forward().x, t.forward().z};
  float speed = car->forwardSpeed();
  double now = engine_.clock.time();
  float along = nearestAlong(at);
  float end = routeAlong_.back();

  if (along > end - 3) {  // the road is driven: stop
    press(accelerate_, false), press(left_, false), press(right_, false);
    return press(brake_, speed > 0.5f);
  }

  // A car held up by something backs off for a moment, then tries again.
  bool pushing = accelerate_.held && std::abs(speed) < 0.5f;
  if (!pushing)
    stuckSince_ = -1;
  else if (stuckSince_ < 0)
    stuckSince_ = now;
  if (stuckSince_ >= 0 && now - stuckSince_ > 1.5) reverseUntil_ = now + 1.2, stuckSince_ = -1;
  if (now < reverseUntil_) {
    press(accelerate_, false), press(left_, false), press(right_, false);
    return press(brake_, true);
  }

  // Steering: the angle that would carry the car through a point some way ahead on the route.
  float lookahead = std::clamp(5 + 0.45f * std::abs(speed), 6.0f, 18.0f);
  Vec2 aim = routeAt(along + lookahead) - at;
  float error = glm::radians(wrap180(yawOf(aim) - yawOf(facing)));
  float wanted = glm::degrees(std::atan(2 * kWheelBase * std::sin(error) / std::max(glm::length(aim), 1.0f)));
  float steering = car->steering();
  press(right_, wanted > steering + kSteerSlack);
  press(left_, wanted < steering - kSteerSlack);

  // Speed: slower into bends, slowly out of the garage.
  float turn = turnAhead(along, 40 + speed);
  float target = std::clamp(kTopSpeed - (kTopSpeed - kCornerSpeed) * turn / 60, kCornerSpeed, kTopSpeed);
  if (along < 20) target = 8;
  press(brake_, speed > target + 3);
  press(accelerate_, !brake_.held && speed < target);
}

}  // namespace game
