#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

// One level's button on the level selection: the medal it has earned (a disc in its colour
// with the medal's letter; clear before any) and its bests under it, the fastest time and the
// most coins; "NOT FINISHED" before the first finish.
class LevelBestBadge : public zd::Component {
 public:
  std::string level;
  zd::Ref<zd::Image> MedalDisc;
  zd::Ref<zd::Text> MedalLetter, Figures;

  void start() override;

  static void reflect(zd::ClassBuilder<LevelBestBadge>& c);
};

}  // namespace game
