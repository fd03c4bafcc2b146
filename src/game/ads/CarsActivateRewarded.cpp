// The garage's rewarded video: the top-up popup's "watch a video" and its reward.
#include <memory>

#include "game/level/CarsActivate.h"
#include "platform/ads/Ads.h"
#include "platform/store/Store.h"
#include "platform/time/Clock.h"

namespace game {

using namespace zd;

namespace {
constexpr int32_t kVideoReward = 5000;
}  // namespace

void CarsActivate::ShowRewardedAd() {
  Time::setTimeScale(1);
  PlusPopup->setActive(false);
  ShowRewardedVideo();
}

void CarsActivate::ShowRewardedVideo() {
  // The receiver holds the garage itself, not a scene reference: a video the player watched
  // to the end is paid even if the level was left while it played.
  auto self = std::static_pointer_cast<CarsActivate>(shared_from_this());
  Ads::rewardedVideo().show(
      placementId, [self](const std::string& placeId, ShowResult showResult) { self->OnZelvoAdsDidFinish(placeId, showResult); });
}

void CarsActivate::OnZelvoAdsDidFinish(const std::string&, ShowResult showResult) {
  if (showResult != ShowResult::Finished) return;
  // Added to the total stored now: coins won while the video played are kept.
  Store::setInt("TotalCoins", Store::getInt("TotalCoins") + kVideoReward);
}

}  // namespace game
