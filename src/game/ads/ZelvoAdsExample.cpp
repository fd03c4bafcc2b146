/*
 * Starts the rewarded video service where the platform supports it, and leaves it alone if an
 * earlier scene's component has already initialised it.
 */
#include "game/ads/ZelvoAdsExample.h"

namespace game {

using namespace zd;

void ZelvoAdsExample::start() {
  RewardedVideoService& video = Ads::rewardedVideo();
  if (video.isSupported() && !video.isInitialised()) video.initialise(androidGameId, testMode);
}

void ZelvoAdsExample::reflect(ClassBuilder<ZelvoAdsExample>& c) {
  c.field("androidGameId", &ZelvoAdsExample::androidGameId).field("testMode", &ZelvoAdsExample::testMode);
}

ZD_REGISTER_COMPONENT(ZelvoAdsExample);

}  // namespace game
