#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// Eases its camera each frame towards a fixed offset from the object tagged "Player" and
// looks at it.
class newsmoothfollow : public zd::Component {
 public:
  static inline int32_t totalLoadCount = 0;

  float heightDamping = 0;
  float rotationDamping = 0;
  float smooth1 = 6;
  zd::Vec3 relCameraPos{0, 0, 0};
  zd::Vec3 camview1{0, 0, 0};

  void start() override;
  void update() override;

  static void reflect(zd::ClassBuilder<newsmoothfollow>& c);

 private:
  bool ViewingPosCheck(zd::Vec3 checkPos);
  // Other views of the game, reachable by name only.
  void Cam();
  void SmoothLookAt();

  float distance = 21;
  float height = 16;
  zd::Ref<zd::GameObject> Player1;
  zd::Vec3 newPos{0, 0, 0};
  int32_t camviewvalue = 0;
  // The rest of the camera's data, which no step of its own reads.
  float relCameraPosMag = 0;
  zd::Vec3 driverposition{0, 0, 0};
  zd::Quat driverot{1, 0, 0, 0};
  zd::Ref<zd::GameObject> playerpos;
  float initTime = 1200;
  int32_t totalTime = 0;
};

}  // namespace game
