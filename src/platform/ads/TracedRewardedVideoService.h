#pragma once
#include <memory>
#include <string>

#include "platform/ads/RewardedVideoService.h"

namespace zd {

// Passes every call on to the service that serves and records it in the trace:
// rewarded_initialise (game_id, test_mode), rewarded_show (placement), rewarded_show_ignored
// (placement; a video was already showing), rewarded_result (placement, result).
class TracedRewardedVideoService : public RewardedVideoService {
 public:
  explicit TracedRewardedVideoService(std::shared_ptr<RewardedVideoService> inner) : inner_(std::move(inner)) {}
  void serveFrom(std::shared_ptr<RewardedVideoService> inner) { inner_ = std::move(inner); }
  RewardedVideoService& inner() const { return *inner_; }

  bool isSupported() const override { return inner_->isSupported(); }
  bool isInitialised() const override { return inner_->isInitialised(); }
  void initialise(const std::string& gameId, bool testMode) override;
  void show(const std::string& placementId, Receiver receiver) override;
  bool isShowing() const override { return inner_->isShowing(); }

 private:
  std::shared_ptr<RewardedVideoService> inner_;
};

}  // namespace zd
