#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

// The win screen's line about the finish: its time and the level's best, the medal it earned,
// and "New best!" when it beat the level's best in any figure. Hidden when no finish was timed
// (a scene started by hand).
class ResultBests : public zd::Component {
 public:
  zd::Ref<zd::GameObject> NewBest, Medal;
  zd::Ref<zd::Image> MedalDisc;
  zd::Ref<zd::Text> MedalText, Figures;

  void start() override;

  static void reflect(zd::ClassBuilder<ResultBests>& c);
};

}  // namespace game
