#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

class btCapsuleShape;

namespace zd {

// Walks its object from the virtual axes ("Hor", "Ver"; on the desktop also arrows/WASD)
// relative to the drawn camera's horizontal facing: "Ver" goes where the camera looks, "Hor"
// to its right. A capsule (radius, height, feet at the object's origin) slides along walls
// instead of passing through them, climbs steps up to stepHeight and falls under gravity.
// The object turns to face where it walks and plays "Walking" or "Idle" on its animation
// player when it starts or stops.
class ThirdPersonCharacterControl : public Component {
 public:
  float walkSpeed = 3;    // m/s at full deflection
  float turnSpeed = 720;  // degrees per second
  float radius = 0.35f;
  float height = 1.8f;
  float stepHeight = 0.3f;
  float gravity = 20;  // m/s²
  std::string horizontalAxis = "Hor";
  std::string verticalAxis = "Ver";
  bool useKeyboard = true;

  ThirdPersonCharacterControl();
  ~ThirdPersonCharacterControl() override;

  bool grounded() const { return grounded_; }
  bool walking() const { return walking_; }

  void onEnable() override;
  void onDisable() override;
  void update() override;

  // The controls that are active now, in the order they were switched on.
  static const std::vector<ThirdPersonCharacterControl*>& active();

  static void reflect(ClassBuilder<ThirdPersonCharacterControl>& c);

 private:
  Vec2 readInput() const;
  Vec3 slide(Vec3 centre, Vec3 move) const;
  void face(Vec3 direction, float dt);

  std::unique_ptr<btCapsuleShape> capsule_;
  float fallSpeed_ = 0;
  bool grounded_ = false;
  bool walking_ = false;
};

}  // namespace zd
