#pragma once
#include <string>

#include "platform/ads/HouseAdCard.h"
#include "platform/core/Registry.h"

namespace zd {

// The card of the house interstitial, kept alive over every scene until the player closes
// it. Its buttons work while the game is paused: pointers and destroys ignore the time scale.
class HouseInterstitialCard : public HouseAdCard {
 public:
  static constexpr int kSortOrder = 1000;  // above every scene's UI
  static constexpr const char* kObjectName = "HouseInterstitial";

  std::string address;  // the developer page the card leads to

  // Builds the card on a new kept-alive object and returns it.
  static HouseInterstitialCard& show(const std::string& address);
  void Close();
  void Open();  // opens `address` and closes the card

  static void reflect(ClassBuilder<HouseInterstitialCard>& c);

 private:
  bool closing_ = false;
};

}  // namespace zd
