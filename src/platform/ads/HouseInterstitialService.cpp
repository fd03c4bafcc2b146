#include "platform/ads/HouseInterstitialService.h"

#include <cstdint>
#include <cstdio>

#include "platform/ads/HouseInterstitialCard.h"
#include "platform/core/BitCast.h"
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

std::string HouseInterstitialService::carriedState() const {
  if (!readyAt_) return {};
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bitCast<uint64_t>(*readyAt_)));
  return text;
}

void HouseInterstitialService::restoreState(const std::string& state) {
  readyAt_.reset();
  if (state.size() != 16 || state.find_first_not_of("0123456789abcdef") != std::string::npos) return;
  readyAt_ = bitCast<double>(static_cast<uint64_t>(std::stoull(state, nullptr, 16)));
}

}  // namespace zd
