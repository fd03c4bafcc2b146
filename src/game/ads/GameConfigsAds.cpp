// The interstitial and cross-promotion operations of the boot object: every scene reaches
// them through GameConfigs::mee.
#include "game/flow/GameConfigs.h"
#include "platform/ads/Ads.h"
#include "platform/os/AddressOpener.h"

namespace game {

using namespace zd;

void GameConfigs::RequestTavrin() { Ads::interstitial().request(Ads::adUnitId()); }

void GameConfigs::ShowAd() {
  if (!Ads::interstitial().isReady()) return;
  Ads::interstitial().display();
  // On the kept-alive boot object, so it is made even when the caller leaves the scene.
  schedule("RequestTavrin", 0.2f);
}

void GameConfigs::ShowMoreGames() { AddressOpener::open(Ads::developerPageAddress()); }

}  // namespace game
