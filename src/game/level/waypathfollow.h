#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// A path laid out in the scene: its active descendants, in depth-first order, are the
// waypoints. The list is filled when the scene loads; nothing changes it afterwards.
class waypathfollow : public zd::Component {
 public:
  zd::Color raycolor{1, 1, 1, 1};
  std::vector<zd::Ref<zd::GameObject>> pathobjs;

  // What the path's drawing shows: a line from each waypoint to the next, and a sphere of
  // kSphereRadius around every waypoint but the first.
  struct Drawing {
    zd::Color color;
    std::vector<std::pair<zd::Vec3, zd::Vec3>> lines;
    std::vector<zd::Vec3> spheres;
  };
  static constexpr float kSphereRadius = 0.3f;

  void awake() override;
  // Refills `pathobjs` from the path object's active descendants.
  void collectWaypoints();
  Drawing drawing() const;

  static void reflect(zd::ClassBuilder<waypathfollow>& c);

 private:
  std::vector<zd::Ref<zd::GameObject>> thearray;  // the path object and all its active descendants
};

}  // namespace game
