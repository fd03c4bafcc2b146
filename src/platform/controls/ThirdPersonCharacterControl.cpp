#include "platform/controls/ThirdPersonCharacterControl.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>

#include "platform/anim/AnimationPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Camera.h"
#include "platform/time/Clock.h"

namespace zd {

namespace {
constexpr float kSkin = 0.02f;  // gap kept to surfaces, so the next sweep does not start inside them
constexpr float kDeadZone = 0.1f;

std::vector<ThirdPersonCharacterControl*>& activeList() {
  static std::vector<ThirdPersonCharacterControl*> list;
  return list;
}
}  // namespace

ThirdPersonCharacterControl::ThirdPersonCharacterControl() = default;
ThirdPersonCharacterControl::~ThirdPersonCharacterControl() { std::erase(activeList(), this); }

const std::vector<ThirdPersonCharacterControl*>& ThirdPersonCharacterControl::active() { return activeList(); }

void ThirdPersonCharacterControl::onEnable() {
  float r = std::max(radius, 0.01f);
  capsule_ = std::make_unique<btCapsuleShape>(r, std::max(height - 2 * r, 0.0f));
  fallSpeed_ = 0;
  walking_ = false;
  activeList().push_back(this);
}

void ThirdPersonCharacterControl::onDisable() { std::erase(activeList(), this); }

Vec2 ThirdPersonCharacterControl::readInput() const {
  Vec2 in{Input::getAxis(horizontalAxis), Input::getAxis(verticalAxis)};
  if (useKeyboard) {
    auto key = [](int a, int b) { return Input::getKey(a) || Input::getKey(b) ? 1.0f : 0.0f; };
    in.x += key(Key::Right, 'd') - key(Key::Left, 'a');
    in.y += key(Key::Up, 'w') - key(Key::Down, 's');
    in += Input::state().padMove();
  }
  float len = glm::length(in);
  return len > 1 ? in / len : in;
}

Vec3 ThirdPersonCharacterControl::slide(Vec3 centre, Vec3 move) const {
  PhysicsModule* physics = PhysicsModule::current();
  if (!physics) return centre + move;
  const PhysicsWorld& world = physics->world();
  for (int i = 0; i < 3; ++i) {
    float len = glm::length(move);
    if (len < 1e-6f) break;
    RaycastHit hit;
    if (!world.sweep(*capsule_, centre, centre + move, Quat(1, 0, 0, 0), hit, &gameObject())) return centre + move;
    float f = std::max(0.0f, hit.distance - kSkin / len);
    centre += move * f;
    move *= 1 - f;
    Vec3 n = hit.normal;
    if (std::abs(n.y) > 0.7f) n.y = 0;  // a floor or ceiling met sideways: keep to the plane
    if (glm::length(n) < 1e-4f) break;
    n = glm::normalize(n);
    move -= n * glm::dot(move, n);
  }
  return centre + move;
}

void ThirdPersonCharacterControl::face(Vec3 direction, float dt) {
  float target = glm::degrees(std::atan2(direction.x, direction.z));
  float current = transform().eulerAngles().y;
  float delta = deltaAngle(current, target);
  float step = turnSpeed * dt;
  float yaw = std::abs(delta) <= step ? target : current + (delta > 0 ? step : -step);
  transform().setRotation(eulerToRotation({0, yaw, 0}));
}

void ThirdPersonCharacterControl::update() {
  float dt = Time::deltaTime();
  if (dt <= 0) return;
  Vec2 in = readInput();
  Vec3 forward = kForward, right = kRight;
  if (Camera* camera = Camera::main()) {
    const Transform& view = camera->transform();
    Vec3 f = view.forward();
    f.y = 0;
    if (glm::length(f) < 1e-4f) f = Vec3(view.up().x, 0, view.up().z);  // looking straight down
    if (glm::length(f) > 1e-4f) {
      forward = glm::normalize(f);
      right = glm::cross(kUp, forward);
    }
  }
  Vec3 walk = (forward * in.y + right * in.x) * walkSpeed;

  // Up by the step height, across, then down by as much as the fall and the step allow.
  PhysicsModule* physics = PhysicsModule::current();
  float half = height * 0.5f;
  Vec3 feet = transform().position();
  Vec3 centre = feet + Vec3(0, half, 0);
  float lift = stepHeight;
  RaycastHit hit;
  if (physics && physics->world().sweep(*capsule_, centre, centre + Vec3(0, lift, 0), Quat(1, 0, 0, 0), hit, &gameObject()))
    lift = std::max(0.0f, hit.distance * lift - kSkin);
  centre = slide(centre + Vec3(0, lift, 0), walk * dt);

  fallSpeed_ = grounded_ ? 0.0f : fallSpeed_ + gravity * dt;
  float drop = lift + std::max(fallSpeed_ * dt, kSkin * 2);
  Vec3 below = centre - Vec3(0, drop, 0);
  if (physics && physics->world().sweep(*capsule_, centre, below, Quat(1, 0, 0, 0), hit, &gameObject())) {
    centre.y -= std::max(0.0f, hit.distance * drop - kSkin);
    grounded_ = hit.normal.y > 0.5f;
  } else {
    centre = below;
    grounded_ = false;
  }
  transform().setPosition(centre - Vec3(0, half, 0));

  bool walking = glm::length(in) > kDeadZone;
  if (walking) face(walk, dt);
  if (walking != walking_) {
    walking_ = walking;
    if (auto* player = gameObject().getComponent<AnimationPlayer>()) player->play(walking ? "Walking" : "Idle");
  }
}

void ThirdPersonCharacterControl::reflect(ClassBuilder<ThirdPersonCharacterControl>& c) {
  c.field("walkSpeed", &ThirdPersonCharacterControl::walkSpeed)
      .field("turnSpeed", &ThirdPersonCharacterControl::turnSpeed)
      .field("radius", &ThirdPersonCharacterControl::radius)
      .field("height", &ThirdPersonCharacterControl::height)
      .field("stepHeight", &ThirdPersonCharacterControl::stepHeight)
      .field("gravity", &ThirdPersonCharacterControl::gravity)
      .field("horizontalAxis", &ThirdPersonCharacterControl::horizontalAxis)
      .field("verticalAxis", &ThirdPersonCharacterControl::verticalAxis)
      .field("useKeyboard", &ThirdPersonCharacterControl::useKeyboard);
}

ZD_REGISTER_COMPONENT(ThirdPersonCharacterControl);

}  // namespace zd
