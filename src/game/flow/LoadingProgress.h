#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

// What the loading screen shows while `Loading` does its work: the level's name and hint, and
// a bar that fills over the load (the first quarter, as the target gets ready) and the two
// seconds' wait after it (the rest), on the same game clock as that wait.
class LoadingProgress : public zd::Component {
 public:
  zd::Ref<zd::Image> bar;
  zd::Ref<zd::Text> title, hint, percent;
  float waitSeconds = 2;

  void start() override;
  void update() override;
  float fraction() const { return fraction_; }

  static void reflect(zd::ClassBuilder<LoadingProgress>& c);

 private:
  float waited_ = 0, fraction_ = 0;
  bool ready_ = false;
};

}  // namespace game
