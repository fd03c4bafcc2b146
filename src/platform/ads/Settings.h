#pragma once
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace zd {

// The game's settings file (content/settings.json): the identifiers and addresses the game
// is shipped with, and which interstitial service serves. Nothing of this is written in code.
struct Settings {
  std::string adService = "unavailable";  // "house" or "unavailable"
  std::string interstitialAdUnitId;
  std::string developerPageAddress;
  std::string rewardedVideoGameId;
  std::string webGameAddress;  // the browser build's page, which a shared run's link opens
  float houseAdLoadSeconds = 0.5f;  // real time from request to ready, for the house interstitial

  static constexpr float kMaxHouseAdLoadSeconds = 30;

  // Throws ContentError, one line naming the file, for a missing or malformed file or a bad value.
  static Settings load(const std::filesystem::path& file);
  static Settings parse(const nlohmann::json& j, const std::string& fileName);
};

}  // namespace zd
