#pragma once
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace game {

// A driver for headless runs: once engaged (the script action `autodrive`), it drives the
// active car along the level's "RoadPath" by pressing and releasing the on-screen driving
// buttons with fingers, as a player would. It never moves the car itself.
class RoadAutopilot : public zd::Engine::Module {
 public:
  explicit RoadAutopilot(zd::Engine& engine) : engine_(engine) {}

  void engage() { engaged_ = true; }
  bool engaged() const { return engaged_; }
  // Looks at the car and the road and sets the buttons for this frame (input phase).
  void drive();

  // Tuning.
  static constexpr float kTopSpeed = 25;      // m/s on a straight
  static constexpr float kCornerSpeed = 10;   // m/s through the sharpest corner
  static constexpr float kWheelBase = 2.6f;   // m, for the steering angle a point ahead needs
  static constexpr float kSteerSlack = 1.5f;  // degrees of steering error left alone

 private:
  struct Button {
    const char* name;
    int finger;
    bool held = false;
    zd::Vec2 at{0, 0};  // where the finger is down
  };
  void press(Button& b, bool down);
  void releaseAll();
  bool findRoute();
  float nearestAlong(zd::Vec2 p);  // distance along the route of its nearest point to p
  zd::Vec2 routeAt(float along) const;
  float turnAhead(float along, float ahead) const;  // largest heading change, degrees

  zd::Engine& engine_;
  bool engaged_ = false;
  Button accelerate_{"Accelerate", 20}, brake_{"Brake", 21}, left_{"Left", 22}, right_{"Right", 23};
  zd::Ref<zd::GameObject> routeObject_;
  std::vector<zd::Vec2> route_;
  std::vector<float> routeAlong_;
  size_t segment_ = 0;      // progress: the nearest point is searched from here on
  double stuckSince_ = -1;  // game time since which the car has not moved while driven
  double reverseUntil_ = -1;
};

}  // namespace game
