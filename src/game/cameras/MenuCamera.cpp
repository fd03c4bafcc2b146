#include "game/cameras/MenuCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/time/Clock.h"

namespace game {

using namespace zd;

void MenuCamera::start() {
  Ref<GameObject> found = World::current().find("Charecter");
  target = found.get();
  touchLeftLimit = 0;
  touchRightLimit = static_cast<float>(Input::screenWidth());
  schedule("After", 2);
}

void MenuCamera::After() { _rotateAround = true; }

void MenuCamera::MoveTheCamera() { xOffset -= 180; }

void MenuCamera::update() {
  if (popupShowing) return;
  Transform& t = transform();
  Vec3 e = t.localEulerAngles();  // each in 0..360: a camera tipped up past level reads near 360
  t.setLocalEulerAngles({std::clamp(e.x, 0.0f, 50.0f), e.y, e.z});

  if (_rotateAround) {
    Vec3 centre = target->transform().position();
    t.rotateAround(centre, kUp, xOffset * 10 * Time::deltaTime());
    float pitch = t.localEulerAngles().x;
    if ((yOffset1 < 0 && pitch < 30) || (yOffset1 > 0 && pitch > 5))
      t.rotateAround(centre, t.right(), yOffset1 * -10 * Time::deltaTime());

    Vec2 pointer = Input::mousePosition();
    bool inside = Input::getMouseButton(0) && pointer.x > touchLeftLimit && pointer.x < touchRightLimit;
    if (inside) {
      if (Input::getMouseButtonDown(0)) {
        // Starting from the press point makes the first step zero, so the camera does not jump.
        initialPos = Vec3(pointer, 0);
        isSingleTouchEnabled = true;
      }
      if (Input::getMouseButtonUp(0) && isSingleTouchEnabled) isSingleTouchEnabled = false;
    } else {
      // A drag that leaves the band ends here, and sliding back in needs a new press to resume it.
      isSingleTouchEnabled = false;
    }
  }

  if (Input::getMouseButtonDown(0)) {
    isTap = true;
    time1 = Time::time();
  }
  if (Input::getMouseButtonUp(0) && isTap) {
    isTap = false;
    time2 = Time::time();
  }

  if (isSingleTouchEnabled) {
    Vec2 pointer = Input::mousePosition();
    xDiff = pointer.x - initialPos.x;
    if (xDiff != 0) tempXDiff = xDiff;
    yDiff = pointer.y - initialPos.y;
    initialPos = Vec3(pointer, 0);
    // The step is since the previous frame, not since the press: 20 pixels give a rate of 40,
    // halved below to 20, which turns 200 degrees a second next frame.
    if (std::abs(xDiff) > 0.01f) xOffset = xDiff * response;
    if (std::abs(yDiff) > 0.01f) yOffset1 = yDiff * response;
    yOffset1 = std::clamp(yOffset1, -10.0f, 10.0f);
  }

  yOffset1 *= 0.5f;
  xOffset *= 0.5f;
}

void MenuCamera::lateUpdate() {
  if (!_rotateAround) {
    Transform& t = transform();
    float roll =
        smoothDampAngle(t.localEulerAngles().z, target->transform().localEulerAngles().z, yVelocity, smooth, Time::deltaTime());
    Vec3 centre = target->transform().position();
    Vec3 goal = centre + eulerToRotation({0, 0, roll}) * Vec3(0, yOffset, -distance);
    t.setPosition(lerp(t.position(), goal, Time::deltaTime() * speed * 10));
    t.lookAt(centre);
  } else if (!isSingleTouchEnabled) {
    // Idle spin, one degree a second the way the last drag went (backwards before any drag).
    const float spin[2] = {-0.05f, 0.05f};
    xDiff = spin[tempXDiff > 0 ? 1 : 0];
    xOffset = xDiff * response;
  }
}

void MenuCamera::reflect(ClassBuilder<MenuCamera>& c) {
  c.field("smooth", &MenuCamera::smooth)
      .field("distance", &MenuCamera::distance)
      .field("speed", &MenuCamera::speed)
      .field("yOffset", &MenuCamera::yOffset)
      .field("yOffset1", &MenuCamera::yOffset1)
      .method("After", &MenuCamera::After)
      .method("MoveTheCamera", &MenuCamera::MoveTheCamera);
}

ZD_REGISTER_COMPONENT(MenuCamera);

}  // namespace game
