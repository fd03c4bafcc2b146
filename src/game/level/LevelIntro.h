#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

// The level's name and hint over the road as the level starts: shown for `seconds` of game
// time, fading out over the last `fade` of them, then gone for good; hidden while the level
// stands still, so it never shows through the pause or fail panel.
class LevelIntro : public zd::Component {
 public:
  zd::Ref<zd::Text> title;
  zd::Ref<zd::Text> hint;
  zd::Ref<zd::Image> backdrop;
  float seconds = 2;
  float fade = 0.5f;

  void start() override;
  void update() override;

  static void reflect(zd::ClassBuilder<LevelIntro>& c);

 private:
  float shown_ = 0;
  float titleAlpha_ = 1, hintAlpha_ = 1, backdropAlpha_ = 1;
};

}  // namespace game
