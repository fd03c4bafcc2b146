#pragma once
#include "platform/ads/RewardedVideoService.h"

namespace zd {

// Where no rewarded video serves: never supported, and every show fails at once.
class UnavailableRewardedVideoService : public RewardedVideoService {
 public:
  bool isSupported() const override { return false; }
  bool isInitialised() const override { return false; }
  void initialise(const std::string&, bool) override {}
  void show(const std::string& placementId, Receiver receiver) override {
    if (receiver) receiver(placementId, ShowResult::Failed);
  }
  bool isShowing() const override { return false; }
};

}  // namespace zd
