#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// A debug view of the scene's waypoint paths: a key toggles a drawing of every active path
// as thin lines and small spheres in the path's colour, built from ordinary mesh objects
// under this object, so any renderer shows it.
class PathGizmos : public zd::Component {
 public:
  std::string toggleKey = "g";
  float lineWidth = 0.08f;
  float lift = 0.1f;  // drawn this far above the waypoints, so paths on the ground stay in sight

  void update() override;
  void show();
  void hide();
  bool showing() const { return drawing_.valid(); }

  static void reflect(zd::ClassBuilder<PathGizmos>& c);

 private:
  zd::Ref<zd::GameObject> drawing_;
};

}  // namespace game
