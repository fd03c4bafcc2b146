#pragma once
#include <string>

#include "platform/ads/HouseRewardedVideoCard.h"
#include "platform/ads/RewardedVideoService.h"
#include "platform/core/Ref.h"

namespace zd {

// Our own rewarded video: a card over the game that plays a short clip with a countdown.
// Watched to the end it reports Finished, skipped it reports Skipped. Like a network's
// service it must be initialised first; a show before that fails at once.
class HouseRewardedVideoService : public RewardedVideoService {
 public:
  static constexpr float kDefaultVideoSeconds = 15;

  explicit HouseRewardedVideoService(float videoSeconds = kDefaultVideoSeconds) : videoSeconds_(videoSeconds) {}

  bool isSupported() const override { return true; }
  bool isInitialised() const override { return initialised_; }
  void initialise(const std::string& gameId, bool testMode) override;  // the first call holds for the run
  void show(const std::string& placementId, Receiver receiver) override;
  bool isShowing() const override { return card_.valid() && !card_->ended(); }

  HouseRewardedVideoCard* card() const { return isShowing() ? card_.raw() : nullptr; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  float videoSeconds() const { return videoSeconds_; }

 private:
  float videoSeconds_;
  bool initialised_ = false;
  std::string gameId_;
  bool testMode_ = false;
  Ref<HouseRewardedVideoCard> card_;
};

}  // namespace zd
