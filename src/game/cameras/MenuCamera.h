#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace game {

// The menu's orbit camera: for its first two seconds it glides to a spot behind the object
// named "Charecter"; from then on it orbits it, turned by pointer drags (gain, per-frame
// decay, pitch limits), and spins slowly by itself while not dragged.
class MenuCamera : public zd::Component {
 public:
  static inline bool popupShowing = false;  // while true, drags and orbiting stand still

  float smooth = 0.03f;  // smooth time of the roll followed during the glide
  float distance = 5;    // glide goal: this far behind the target
  float speed = 0;       // glide rate
  float yOffset = 0;     // glide goal: this high above the target
  float yOffset1 = 0;    // vertical orbit rate

  void start() override;
  void update() override;
  void lateUpdate() override;

  static void reflect(zd::ClassBuilder<MenuCamera>& c);

 private:
  void After();
  void MoveTheCamera();

  zd::Ref<zd::GameObject> target;
  float yVelocity = 0;
  float time1 = 0, time2 = 0;  // times of the last press and release
  bool isTap = false;
  bool _rotateAround = false;
  bool isSingleTouchEnabled = false;  // a drag is in progress
  zd::Vec3 initialPos{0, 0, 0};       // pointer at the previous drag sample
  float xDiff = 0, yDiff = 0;
  float xOffset = 0;  // horizontal orbit rate
  float touchRightLimit = 0, touchLeftLimit = 0;
  float response = 2;   // drag gain
  float tempXDiff = 0;  // last horizontal drag step: the idle spin turns the same way
};

}  // namespace game
