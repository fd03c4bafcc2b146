#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace zd {

class GameObject;

// An on-screen stick on a UI element. The pointer that presses it drags the stick; its
// offset from the element's centre, over `radius` reference pixels and clamped to the unit
// circle, feeds two virtual axes ("Hor" and "Ver" unless set otherwise). Released, switched
// off or deactivated, the axes go back to 0.
class VirtualJoystick : public Component {
 public:
  float radius = 80;
  float deadZone = 0.1f;
  std::string horizontalAxis = "Hor";
  std::string verticalAxis = "Ver";
  Ref<GameObject> handle;  // optional knob, moved with the stick

  Vec2 value() const { return value_; }
  bool held() const { return held_; }

  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void update() override;
  void onDisable() override;

  static void reflect(ClassBuilder<VirtualJoystick>& c);

 private:
  void follow(Vec2 screenPoint);
  void release();

  bool held_ = false;
  int pointerId_ = 0;
  Vec2 value_{0, 0};
};

}  // namespace zd
