#pragma once
#include <memory>
#include <string>

#include "platform/ads/InterstitialService.h"

namespace zd {

// Passes every call on to the service that serves and records it in the trace:
// ad_request (ad_unit), ad_ready (ready), ad_display.
class TracedInterstitialService : public InterstitialService {
 public:
  explicit TracedInterstitialService(std::shared_ptr<InterstitialService> inner) : inner_(std::move(inner)) {}
  void serveFrom(std::shared_ptr<InterstitialService> inner) { inner_ = std::move(inner); }
  InterstitialService& inner() const { return *inner_; }
  std::string carriedState() const override { return inner_->carriedState(); }
  void restoreState(const std::string& state) override { inner_->restoreState(state); }

  void request(const std::string& adUnitId) override;
  bool isReady() override;
  void display() override;

 private:
  std::shared_ptr<InterstitialService> inner_;
};

}  // namespace zd
