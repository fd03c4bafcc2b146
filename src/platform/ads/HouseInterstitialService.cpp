#include "platform/ads/HouseInterstitialService.h"

#include "platform/ads/HouseInterstitialCard.h"
#include "platform/time/Clock.h"

namespace zd {

void HouseInterstitialService::request(const std::string&) {
  if (!readyAt_) readyAt_ = Time::clock().unscaledTime() + loadSeconds_;
}

bool HouseInterstitialService::isReady() { return readyAt_ && Time::clock().unscaledTime() + 1e-6 >= *readyAt_; }

void HouseInterstitialService::display() {
  if (!isReady()) return;
  readyAt_.reset();
  // The new card goes up before the old one closes, so the game stays paused between them.
  Ref<GameObject> previous = card_;
  card_ = HouseInterstitialCard::show(address_).gameObject();
  if (previous.valid()) previous->getComponent<HouseInterstitialCard>()->Close();
}

}  // namespace zd
