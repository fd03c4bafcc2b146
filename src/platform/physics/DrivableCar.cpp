/*
 * Drives a Bullet raycast vehicle from player input. build() makes the vehicle on the Rigidbody's
 * body and drop() takes it apart; fixedUpdate() rebuilds it if the body has changed, then turns
 * throttle and steer into engine force, brake and wheel angle. update() copies the simulated
 * wheels onto the visible ones. Enabled cars share one list whose last entry is the active car,
 * and the others get zero input.
 */
#include "platform/physics/DrivableCar.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleRaycaster.h"
#include "platform/time/Clock.h"

namespace zd {

namespace {
// A turn about one of the frame's axes, from radians, without normalising an axis.
Quat aboutY(float radians) { return Quat(std::cos(radians * 0.5f), 0, std::sin(radians * 0.5f), 0); }
Quat aboutX(float radians) { return Quat(std::cos(radians * 0.5f), std::sin(radians * 0.5f), 0, 0); }

std::vector<DrivableCar*>& enabledCars() {
  static std::vector<DrivableCar*> cars;
  return cars;
}
}  // namespace

DrivableCar::DrivableCar() = default;

DrivableCar::~DrivableCar() {
  drop();
  std::erase(enabledCars(), this);
}

DrivableCar* DrivableCar::active() { return enabledCars().empty() ? nullptr : enabledCars().back(); }

void DrivableCar::onEnable() {
  // Removing first keeps the car in the list once and moves it to the end, which makes it the
  // active one.
  std::erase(enabledCars(), this);
  enabledCars().push_back(this);
  steering_ = 0;
  build();
}

void DrivableCar::onDisable() {
  drop();
  std::erase(enabledCars(), this);
}

bool DrivableCar::build() {
  PhysicsModule* physics = PhysicsModule::current();
  auto* rb = gameObject().getComponent<Rigidbody>();
  if (!physics || !rb || !rb->isDynamic()) return false;
  for (Collider* c : gameObject().getComponents<Collider>())
    if (c->enabled() && !c->isTrigger) physics->world().add(*c);  // the body first, whatever the order of components
  btRigidBody* chassis = rb->bulletBody();
  // No solid collider has given the Rigidbody a body yet; fixedUpdate() tries again each step.
  if (!chassis) return false;
  chassis_ = chassis;
  carrier_ = rb->collider();
  // A sleeping body would not respond to engine force, as setting it does not wake the body.
  chassis->setActivationState(DISABLE_DEACTIVATION);

  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = suspensionStiffness;
  tuning.m_suspensionDamping = dampingRelaxation;
  tuning.m_suspensionCompression = dampingCompression;
  tuning.m_frictionSlip = frictionSlip;
  // The cap for one wheel is twenty times the car's weight: 1000 kg gives 196200 N.
  tuning.m_maxSuspensionForce = 20 * rb->mass * 9.81f;
  raycaster_ = std::make_unique<VehicleRaycaster>(physics->world().dynamics(), gameObject());
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
  // Right is X, up is Y and forward is Z; forwardSpeed() and the mounts rely on the same axes.
  vehicle_->setCoordinateSystem(0, 1, 2);
  const Vec3 mounts[4] = {{-halfTrack, wheelHeight, frontAxle},
                          {halfTrack, wheelHeight, frontAxle},
                          {-halfTrack, wheelHeight, rearAxle},
                          {halfTrack, wheelHeight, rearAxle}};
  for (int i = 0; i < 4; ++i) {
    // The suspension ray points down and the axle along -X. The first two wheels are the front
    // ones, the order fixedUpdate() and poseWheels() count on.
    btWheelInfo& w = vehicle_->addWheel(toBullet(mounts[i]), btVector3(0, -1, 0), btVector3(-1, 0, 0), suspensionRest,
                                        wheelRadius, tuning, i < 2);
    w.m_suspensionStiffness = suspensionStiffness;
    w.m_wheelsDampingRelaxation = dampingRelaxation;
    w.m_wheelsDampingCompression = dampingCompression;
    w.m_frictionSlip = frictionSlip;
    // Roll influence has no place in the tuning, so it can only be set on the wheel itself.
    w.m_rollInfluence = rollInfluence;
  }
  // Starts the suspension at its rest length, so wheels posed before the first step already have a
  // sensible height.
  vehicle_->resetSuspension();
  physics->world().attachAction(*rb->collider(), *vehicle_);
  wheelRest_.clear();
  // An unset wheel still gets an entry, so indices match those of wheels.
  for (auto& w : wheels) wheelRest_.push_back(w.valid() ? w->transform().localRotation() : Quat(1, 0, 0, 0));
  return true;
}

// Does nothing when there is no vehicle, so it can be called repeatedly. The order matters: the
// world lets go of the vehicle before it is destroyed, and the vehicle goes before the raycaster
// it points to.
void DrivableCar::drop() {
  if (!vehicle_) return;
  if (PhysicsModule* physics = PhysicsModule::current()) physics->world().detachAction(*vehicle_);
  vehicle_.reset();
  raycaster_.reset();
  chassis_ = nullptr;
  carrier_.reset();
}

float DrivableCar::forwardSpeed() const {
  if (!chassis_) return 0;
  // Column 2 of the basis is the car's Z axis in world space, so the result is negative when
  // rolling backwards.
  btVector3 forward = chassis_->getWorldTransform().getBasis().getColumn(2);
  return forward.dot(chassis_->getLinearVelocity());
}

void DrivableCar::readControls(float& throttle, float& steer) const {
  const InputState& in = Input::state();
  float axis = Input::getAxis(throttleAxis);
  // One signed axis becomes two pedals: -0.4 is no gas and 0.4 brake.
  float gas = std::max(axis, 0.0f), brake = std::max(-axis, 0.0f);
  steer = Input::getAxis(steerAxis);
  if (useKeyboard) {
    auto key = [](int a, int b) { return Input::getKey(a) || Input::getKey(b) ? 1.0f : 0.0f; };
    gas += key(Key::Up, 'w') + in.padAxis(PadAxis::TriggerRight);
    brake += key(Key::Down, 's') + in.padAxis(PadAxis::TriggerLeft);
    steer += key(Key::Right, 'd') - key(Key::Left, 'a') + in.padMove().x;
  }
  if (in.tiltSteer()) steer += in.tilt();
  // With the gas held by itself, any brake still slows and then reverses.
  if (in.autoGas()) gas = brake > 0.05f ? 0.0f : 1.0f;
  // Sources add up before the clamp, so gas 1 with brake 0.4 gives 0.6, and two full gas inputs
  // still give 1.
  throttle = std::clamp(gas - brake, -1.0f, 1.0f);
  steer = std::clamp(steer, -1.0f, 1.0f);
}

void DrivableCar::fixedUpdate() {
  // The body goes when its collider is switched off alone; come back with it.
  bool sameBody = vehicle_ && carrier_.valid() && carrier_->body() && carrier_->body()->body.get() == chassis_;
  if (!sameBody) {
    // steering_ survives a rebuild; only onEnable() resets it.
    drop();
    if (!build()) return;
  }
  float throttle = 0, steer = 0;
  if (active() == this) readControls(throttle, steer);
  float v = forwardSpeed();
  float engine = 0, brake = 0;
  // Inputs within 0.05 of zero count as no pedal. Gas brakes while the car rolls back faster than
  // 1 m/s, and drives otherwise; at maxSpeed it applies neither force nor brake.
  if (throttle > 0.05f) {
    if (v < -1)
      brake = brakeForce * throttle;
    else if (v < maxSpeed)
      engine = maxEngineForce * throttle;
  } else if (throttle < -0.05f) {
    // Above 1 m/s forward this brakes; below that the negative throttle makes the engine force
    // negative, which reverses the car.
    if (v > 1)
      brake = brakeForce * -throttle;
    else if (v > -maxReverseSpeed)
      engine = reverseForce * throttle;
  } else {
    brake = idleBrake;
  }
  // With the defaults, 15 of 30 m/s gives 1 - 0.65 * 0.5 = 0.675, so full lock shrinks from 32 to
  // 21.6 degrees.
  float grip = 1 - (1 - steerAtTopSpeed) * std::clamp(std::abs(v) / maxSpeed, 0.0f, 1.0f);
  float target = steer * maxSteer * grip;
  float step = steerSpeed * Time::fixedDeltaTime();
  // Moves at most one step towards the target and lands on it exactly when close, so the wheels do
  // not swing around it.
  steering_ = std::abs(target - steering_) <= step ? target : steering_ + (target > steering_ ? step : -step);
  for (int i = 0; i < 4; ++i) {
    // The rear wheels drive, all four brake and the front two steer.
    vehicle_->applyEngineForce(i >= 2 ? engine : 0, i);
    vehicle_->setBrake(brake, i);
    vehicle_->setSteeringValue(i < 2 ? glm::radians(steering_) : 0, i);
  }
}

void DrivableCar::poseWheels() {
  for (size_t i = 0; i < wheels.size() && i < 4; ++i) {
    if (!wheels[i].valid()) continue;
    const btWheelInfo& w = vehicle_->getWheelInfo(int(i));
    Vec3 mount = toEngine(w.m_chassisConnectionPointCS);
    Transform& t = wheels[i]->transform();
    // The wheel hangs below its mount by the current suspension length: a mount at 0.5 with length
    // 0.3 puts its centre at 0.2.
    t.setLocalPosition(mount + Vec3(0, -w.m_raycastInfo.m_suspensionLength, 0));
    // Applied from right to left: the rest rotation, then the roll about the axle, then the
    // steering turn. Another order would tilt the roll axis.
    t.setLocalRotation(aboutY(w.m_steering) * aboutX(w.m_rotation) * wheelRest_[i]);
  }
}

void DrivableCar::update() {
  // Without a vehicle there is no wheel data to read, so the visible wheels keep their last pose.
  if (vehicle_ && !wheels.empty()) poseWheels();
}

void DrivableCar::reflect(ClassBuilder<DrivableCar>& c) {
  c.field("maxEngineForce", &DrivableCar::maxEngineForce)
      .field("reverseForce", &DrivableCar::reverseForce)
      .field("brakeForce", &DrivableCar::brakeForce)
      .field("idleBrake", &DrivableCar::idleBrake)
      .field("maxSpeed", &DrivableCar::maxSpeed)
      .field("maxReverseSpeed", &DrivableCar::maxReverseSpeed)
      .field("maxSteer", &DrivableCar::maxSteer)
      .field("steerAtTopSpeed", &DrivableCar::steerAtTopSpeed)
      .field("steerSpeed", &DrivableCar::steerSpeed)
      .field("wheelRadius", &DrivableCar::wheelRadius)
      .field("suspensionRest", &DrivableCar::suspensionRest)
      .field("suspensionStiffness", &DrivableCar::suspensionStiffness)
      .field("dampingRelaxation", &DrivableCar::dampingRelaxation)
      .field("dampingCompression", &DrivableCar::dampingCompression)
      .field("frictionSlip", &DrivableCar::frictionSlip)
      .field("rollInfluence", &DrivableCar::rollInfluence)
      .field("frontAxle", &DrivableCar::frontAxle)
      .field("rearAxle", &DrivableCar::rearAxle)
      .field("halfTrack", &DrivableCar::halfTrack)
      .field("wheelHeight", &DrivableCar::wheelHeight)
      .field("wheels", &DrivableCar::wheels)
      .field("throttleAxis", &DrivableCar::throttleAxis)
      .field("steerAxis", &DrivableCar::steerAxis)
      .field("useKeyboard", &DrivableCar::useKeyboard);
}

ZD_REGISTER_COMPONENT(DrivableCar);

}  // namespace zd
