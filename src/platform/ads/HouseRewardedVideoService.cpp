/*
 * Plays one rewarded video card at a time and passes its ending to the receiver together with the
 * placement id.
 */
#include "platform/ads/HouseRewardedVideoService.h"

namespace zd {

void HouseRewardedVideoService::initialise(const std::string& gameId, bool testMode) {
  if (initialised_) return;
  initialised_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
}

void HouseRewardedVideoService::show(const std::string& placementId, Receiver receiver) {
  if (isShowing()) return;
  if (!initialised_) {
    if (receiver) receiver(placementId, ShowResult::Failed);
    return;
  }
  // The id and receiver are captured by value, since the card calls back after this function has
  // returned.
  card_ = HouseRewardedVideoCard::show(videoSeconds_, testMode_, [placementId, receiver = std::move(receiver)](ShowResult r) {
    if (receiver) receiver(placementId, r);
  });
}

}  // namespace zd
