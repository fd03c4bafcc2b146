#pragma once
#include <memory>
#include <string>

#include "platform/ads/InterstitialService.h"
#include "platform/ads/RewardedVideoService.h"

namespace zd {

// The ad services the game reaches and the settings they are shipped with, chosen when the
// engine starts. Every call of the interstitial service, and every initialise, show and
// result of the rewarded video service, is recorded in the trace.
class Ads {
 public:
  static InterstitialService& interstitial();
  // Serves interstitials from `s` (nothing is served when null).
  static void useInterstitial(std::shared_ptr<InterstitialService> s);
  static RewardedVideoService& rewardedVideo();
  // Serves rewarded videos from `s` (every show fails when null).
  static void useRewardedVideo(std::shared_ptr<RewardedVideoService> s);

  static const std::string& adUnitId() { return adUnitId_; }
  static void setAdUnitId(std::string id) { adUnitId_ = std::move(id); }
  static const std::string& developerPageAddress() { return developerPageAddress_; }
  static void setDeveloperPageAddress(std::string a) { developerPageAddress_ = std::move(a); }
  static const std::string& rewardedVideoGameId() { return rewardedVideoGameId_; }
  static void setRewardedVideoGameId(std::string id) { rewardedVideoGameId_ = std::move(id); }

 private:
  static inline std::string adUnitId_, developerPageAddress_, rewardedVideoGameId_;
};

}  // namespace zd
