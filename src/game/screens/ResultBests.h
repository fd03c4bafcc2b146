#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

// The win screen's panel about the finish: "New best!" when it beat the level's best coins or
// time, the medal it earned, its time and the level's best time. Blank when no finish was
// timed (a scene started by hand). Shown by colour and text alone: the screen's objects and
// their activation stay as the result screen has them.
class ResultBests : public zd::Component {
 public:
  zd::Ref<zd::Image> Panel, MedalDisc;
  zd::Ref<zd::Text> NewBest, MedalText, Time, Best;

  void start() override;

  static void reflect(zd::ClassBuilder<ResultBests>& c);
};

}  // namespace game
