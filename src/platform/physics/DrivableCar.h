#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

class btRaycastVehicle;
class btRigidBody;

namespace zd {

class Collider;
class GameObject;
class VehicleRaycaster;

// A car to drive: four wheels on raycast suspension under its object's dynamic body (a
// Rigidbody with the chassis collider). Inactive, it is out of the world and does nothing;
// activated, it stands where the scene placed it, at rest. The most recently activated car
// is the active one: it reads the virtual axes "Throttle" and "Steer" (the on-screen driving
// controls) and, on the desktop, the arrow keys and WASD. Throttle below 0 brakes while
// rolling forward, then reverses.
class DrivableCar : public Component {
 public:
  float maxEngineForce = 3200;  // N on each rear wheel
  float reverseForce = 1800;
  float brakeForce = 80;
  float idleBrake = 6;  // rolling resistance with no pedal held
  float maxSpeed = 30;  // m/s
  float maxReverseSpeed = 8;
  float maxSteer = 32;            // degrees at standstill
  float steerAtTopSpeed = 0.35f;  // fraction of maxSteer left at maxSpeed
  float steerSpeed = 150;         // degrees per second
  float wheelRadius = 0.38f;
  float suspensionRest = 0.3f;
  float suspensionStiffness = 38;
  float dampingRelaxation = 5.0f;
  float dampingCompression = 3.6f;
  float frictionSlip = 5;
  float rollInfluence = 0.05f;
  float frontAxle = 1.3f, rearAxle = -1.3f, halfTrack = 0.78f, wheelHeight = 0.5f;  // in the car's frame
  std::vector<Ref<GameObject>> wheels;  // front left, front right, rear left, rear right; optional
  std::string throttleAxis = "Throttle";
  std::string steerAxis = "Steer";
  bool useKeyboard = true;

  DrivableCar();
  ~DrivableCar() override;

  static DrivableCar* active();
  float forwardSpeed() const;                   // m/s along the car's forward axis
  float steering() const { return steering_; }  // degrees, + to the right
  bool inWorld() const { return vehicle_ != nullptr; }

  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;
  void update() override;

  static void reflect(ClassBuilder<DrivableCar>& c);

 private:
  bool build();
  void drop();
  void readControls(float& throttle, float& steer) const;
  void poseWheels();

  std::unique_ptr<VehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  btRigidBody* chassis_ = nullptr;
  Ref<Collider> carrier_;  // the collider whose body is the chassis
  std::vector<Quat> wheelRest_;
  float steering_ = 0;
};

}  // namespace zd
