#pragma once
#include <optional>
#include <string>

#include "platform/ads/InterstitialService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace zd {

// Our own interstitial: a full-screen cross-promotion card for the maker's developer page.
// A request "loads" one for `loadSeconds` of real (unscaled) time, as a network would, so it
// also loads while the game is paused; displaying it puts the card over the game and uses it up.
class HouseInterstitialService : public InterstitialService {
 public:
  HouseInterstitialService(float loadSeconds, std::string developerPageAddress)
      : loadSeconds_(loadSeconds), address_(std::move(developerPageAddress)) {}

  void request(const std::string& adUnitId) override;  // no-op while one is loading or loaded
  bool isReady() override;
  void display() override;  // nothing when none is ready
  // The time the one asked for is ready, to the bit.
  std::string carriedState() const override;
  void restoreState(const std::string& state) override;

  // The card on the screen, if one is showing.
  GameObject* card() const { return card_.valid() ? card_.raw() : nullptr; }

 private:
  float loadSeconds_;
  std::string address_;
  std::optional<double> readyAt_;  // unscaled clock time; set while one is loading or loaded
  Ref<GameObject> card_;
};

}  // namespace zd
