#pragma once
#include <memory>
#include <string>

#include "platform/ads/InterstitialService.h"

namespace zd {

// The ad services the game reaches, chosen when the engine starts.
class Ads {
 public:
  static InterstitialService& interstitial();
  static void useInterstitial(std::shared_ptr<InterstitialService> s);
  static const std::string& adUnitId() { return adUnitId_; }
  static void setAdUnitId(std::string id) { adUnitId_ = std::move(id); }

 private:
  static inline std::string adUnitId_;
};

}  // namespace zd
