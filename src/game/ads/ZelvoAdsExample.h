#pragma once
#include <string>

#include "platform/ads/Ads.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

// Initialises the rewarded video service on its first frame, once per run.
class ZelvoAdsExample : public zd::Component {
 public:
  std::string androidGameId = zd::Ads::rewardedVideoGameId();  // the shipped setting unless the scene sets one
  bool testMode = false;

  void start() override;

  static void reflect(zd::ClassBuilder<ZelvoAdsExample>& c);
};

}  // namespace game
