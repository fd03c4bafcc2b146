/*
 * Keeps one tracing wrapper per kind of ad service for the whole run. The use functions swap the
 * service behind a wrapper and leave the wrapper itself in place, so a reference fetched earlier
 * reaches the new service.
 */
#include "platform/ads/Ads.h"

#include "platform/ads/TracedInterstitialService.h"
#include "platform/ads/TracedRewardedVideoService.h"
#include "platform/ads/UnavailableInterstitialService.h"
#include "platform/ads/UnavailableRewardedVideoService.h"

namespace zd {

namespace {
TracedInterstitialService& traced() {
  static TracedInterstitialService s(std::make_shared<UnavailableInterstitialService>());
  return s;
}
TracedRewardedVideoService& tracedRewarded() {
  static TracedRewardedVideoService s(std::make_shared<UnavailableRewardedVideoService>());
  return s;
}
}  // namespace

InterstitialService& Ads::interstitial() { return traced(); }

void Ads::useInterstitial(std::shared_ptr<InterstitialService> s) {
  // Null is replaced by a fresh unavailable service, so the wrapper is not handed a null pointer.
  traced().serveFrom(s ? std::move(s) : std::make_shared<UnavailableInterstitialService>());
}

RewardedVideoService& Ads::rewardedVideo() { return tracedRewarded(); }

void Ads::useRewardedVideo(std::shared_ptr<RewardedVideoService> s) {
  tracedRewarded().serveFrom(s ? std::move(s) : std::make_shared<UnavailableRewardedVideoService>());
}

}  // namespace zd
