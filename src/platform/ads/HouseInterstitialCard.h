#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zd {

class Clock;

// The card of the house interstitial, kept alive over every scene until the player closes
// it. Like a network's full-screen ad it pauses the game beneath (the clock is held) until it
// closes. Its buttons work while the game is paused: pointers and destroys ignore the time scale.
class HouseInterstitialCard : public Component {
 public:
  static constexpr int kSortOrder = 1000;  // above every scene's UI
  static constexpr const char* kObjectName = "HouseInterstitial";

  std::string address;  // the developer page the card leads to

  // Builds the card on a new kept-alive object and returns it.
  static HouseInterstitialCard& show(const std::string& address);
  void Close();
  void Open();  // opens `address` and closes the card
  void onDestroy() override;

  static void reflect(ClassBuilder<HouseInterstitialCard>& c);

 private:
  void releaseClock();

  bool closing_ = false;
  Clock* held_ = nullptr;  // the clock this card holds still
};

}  // namespace zd
