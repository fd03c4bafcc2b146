#pragma once
#include <cstdint>
#include <string>

#include "platform/ads/ShowResult.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace game {

// The roadside garage of a level: boarding and buying of the five cars, and the coin label.
class CarsActivate : public zd::Component {
 public:
  // One slot for the whole program rather than one for each level, and empty until something
  // assigns it.
  static inline zd::Ref<CarsActivate> instance;

  zd::Ref<zd::GameObject> Car1, Car2, Car3, Car4, Car5;
  zd::Ref<zd::GameObject> Playcar1, Playcar2, Playcar3, Playcar4, Playcar5;
  zd::Ref<zd::GameObject> Selectcar1, Selectcar2, Selectcar3, Selectcar4, Selectcar5;
  zd::Ref<zd::GameObject> controls;
  zd::Ref<zd::GameObject> charecterui;
  zd::Ref<zd::GameObject> Entrycollider;
  zd::Ref<zd::GameObject> Carcamera;
  zd::Ref<zd::GameObject> maincamera;
  zd::Ref<zd::GameObject> Walkcharecter1;
  // The numbering starts at 2 here and in the cost objects, matching `buy2` to `buy5`: the first
  // car has nothing to buy.
  zd::Ref<zd::GameObject> Buy2, Buy3, Buy4, Buy5;
  zd::Ref<zd::Text> Totalcoins;
  zd::Ref<zd::GameObject> Car2cost, Car3cost, Car4cost, Car5cost;
  zd::Ref<zd::GameObject> PlusPopup;
  int32_t Totalcost = 0;
  std::string placementId = "rewardedVideo";

  void start() override;
  void update() override;

  void playerbike1btn();
  void playerbike2btn();
  void playerbike3btn();
  void playerbike4btn();
  void playerbike5btn();
  void buy2();
  void buy3();
  void buy4();
  void buy5();
  // The top-up popup's rewarded video (game/ads/CarsActivateRewarded.cpp).
  void ShowRewardedAd();
  void ShowRewardedVideo();

  static void reflect(zd::ClassBuilder<CarsActivate>& c);

 private:
  void board(zd::Ref<zd::GameObject>& parked, zd::Ref<zd::GameObject>& select, zd::Ref<zd::GameObject>& drivable);
  void buy(const char* logLine, int32_t price, int32_t level, zd::Ref<zd::GameObject>& cost, zd::Ref<zd::GameObject>& buyControl,
           zd::Ref<zd::GameObject>& select);
  void OnZelvoAdsDidFinish(const std::string& placeId, zd::ShowResult showResult);
};

}  // namespace game
