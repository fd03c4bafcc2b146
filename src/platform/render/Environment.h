#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zd {

// The look of a scene's world: sky, sun, ambient light and fog. One per scene.
class Environment : public Component {
 public:
  Color sky{0.55f, 0.78f, 0.95f, 1};
  Vec3 sunDirection{-0.4f, -1.0f, 0.35f};
  Color sunColor{1.0f, 0.96f, 0.86f, 1};
  Color ambient{0.45f, 0.5f, 0.58f, 1};
  Color fog{0.7f, 0.82f, 0.92f, 1};
  float fogStart = 60, fogEnd = 220;
  // A disc in the sky (the moon on a night level): its angular radius in degrees, 0 for none, and
  // the way to it; zero: where the light comes from. A moon low in the sky shows above the road
  // while its light comes from higher up, for shadows that stay short.
  float moonRadius = 0;
  Vec3 moonDirection{0};
  Color moonColor{0.86f, 0.88f, 0.95f, 1};

  static void reflect(ClassBuilder<Environment>& c);
};

}  // namespace zd
