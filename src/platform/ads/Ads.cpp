#include "platform/ads/Ads.h"

#include "platform/ads/UnavailableInterstitialService.h"

namespace zd {

namespace {
std::shared_ptr<InterstitialService>& service() {
  static std::shared_ptr<InterstitialService> s = std::make_shared<UnavailableInterstitialService>();
  return s;
}
}  // namespace

InterstitialService& Ads::interstitial() { return *service(); }

void Ads::useInterstitial(std::shared_ptr<InterstitialService> s) {
  service() = s ? std::move(s) : std::make_shared<UnavailableInterstitialService>();
}

}  // namespace zd
