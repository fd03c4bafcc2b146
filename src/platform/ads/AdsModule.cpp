#include "platform/ads/AdsModule.h"

#include <cstdlib>

#include "platform/ads/Ads.h"
#include "platform/ads/HouseInterstitialService.h"
#include "platform/ads/HouseRewardedVideoService.h"
#include "platform/os/LinkSharer.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"

namespace zd {

std::filesystem::path AdsModule::settingsFile(const Services& services) {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("ZDRIVE_SETTINGS"); env && *env) return env;
  return services.contentDir() / "settings.json";
}

AdsModule::AdsModule(const Services& services) {
  try {
    settings_ = Settings::load(settingsFile(services));
  } catch (const ContentError& e) {
    Diagnostics::error(std::string(e.what()) + "; no ads this run");
    settings_ = Settings{};
  }
  Ads::setAdUnitId(settings_.interstitialAdUnitId);
  Ads::setDeveloperPageAddress(settings_.developerPageAddress);
  LinkSharer::setPageAddress(settings_.webGameAddress);
  Ads::setRewardedVideoGameId(settings_.rewardedVideoGameId);
  if (settings_.adService == "house") {
    Ads::useInterstitial(
        std::make_shared<HouseInterstitialService>(settings_.houseAdLoadSeconds, settings_.developerPageAddress));
    Ads::useRewardedVideo(std::make_shared<HouseRewardedVideoService>());
  } else {
    Ads::useInterstitial(nullptr);
    Ads::useRewardedVideo(nullptr);
  }
}

AdsModule::~AdsModule() {
  Ads::useInterstitial(nullptr);
  Ads::useRewardedVideo(nullptr);
  Ads::setAdUnitId({});
  Ads::setDeveloperPageAddress({});
  LinkSharer::setPageAddress({});
  Ads::setRewardedVideoGameId({});
}

ZD_ENGINE_MODULE(ads, [](Services& s) -> std::unique_ptr<Services::Module> { return std::make_unique<AdsModule>(s); });

}  // namespace zd
