#include "platform/ads/Ads.h"

#include "platform/ads/TracedInterstitialService.h"
#include "platform/ads/UnavailableInterstitialService.h"

namespace zd {

namespace {
TracedInterstitialService& traced() {
  static TracedInterstitialService s(std::make_shared<UnavailableInterstitialService>());
  return s;
}
}  // namespace

InterstitialService& Ads::interstitial() { return traced(); }

void Ads::useInterstitial(std::shared_ptr<InterstitialService> s) {
  traced().serveFrom(s ? std::move(s) : std::make_shared<UnavailableInterstitialService>());
}

}  // namespace zd
