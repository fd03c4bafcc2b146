#pragma once
#include "platform/ads/InterstitialService.h"

namespace zd {

// Where no ad service serves: nothing loads, nothing shows, never ready.
class UnavailableInterstitialService : public InterstitialService {
 public:
  void request(const std::string&) override {}
  bool isReady() override { return false; }
  void display() override {}
};

}  // namespace zd
