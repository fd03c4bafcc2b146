#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// The boot object: lives for the whole run, loads the menu, and is every scene's way to
// the interstitial and cross-promotion operations.
class GameConfigs : public zd::Component {
 public:
  static inline zd::Ref<GameConfigs> mee;

  void awake() override;
  void start() override;
  void ShowAd();
  void ShowMoreGames();

  static void reflect(zd::ClassBuilder<GameConfigs>& c);

 private:
  void LoadMenu();
  void RequestTavrin();
};

}  // namespace game
