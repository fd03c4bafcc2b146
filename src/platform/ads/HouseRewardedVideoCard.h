#pragma once
#include <functional>

#include "platform/ads/HouseAdCard.h"
#include "platform/ads/ShowResult.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace zd {

class World;

// The card of the house rewarded video, kept alive over every scene while it plays: a short
// clip with a countdown and a skip button; the countdown runs on the unscaled clock.
class HouseRewardedVideoCard : public HouseAdCard {
 public:
  static constexpr int kSortOrder = 1001;  // above every scene's UI and the interstitial card
  static constexpr const char* kObjectName = "RewardedVideo";
  using Ending = std::function<void(ShowResult)>;

  // Builds the card on a new kept-alive object; `onEnd` hears how it ended, once.
  static HouseRewardedVideoCard& show(float seconds, bool testMode, Ending onEnd);

  void update() override;
  void Skip();                  // the skip button: ends as Skipped
  void end(ShowResult result);  // ends the video and takes the card down; later calls do nothing
  bool ended() const { return ended_; }
  // Ends the first video still showing in `world`; false when none is.
  static bool endShowing(World& world, ShowResult result);
  float remainingSeconds() const;

  static void reflect(ClassBuilder<HouseRewardedVideoCard>& c);

 private:
  void refresh();

  float seconds_ = 0;
  double startedAt_ = 0;  // unscaled clock
  Ending onEnd_;
  bool ended_ = false;
  Ref<Text> countdown_;
  Ref<Image> progress_;
  Ref<GameObject> car_;
};

}  // namespace zd
