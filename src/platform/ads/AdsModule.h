#pragma once
#include <filesystem>

#include "platform/ads/Settings.h"
#include "platform/core/Services.h"

namespace zd {

// Reads the settings file when the engine starts and sets up the ad facade from it. A file
// that cannot be used is one line on stderr, and the game runs without ads.
class AdsModule : public Services::Module {
 public:
  explicit AdsModule(const Services& services);
  ~AdsModule() override;

  const Settings& settings() const { return settings_; }
  // $ZDRIVE_SETTINGS when set, else settings.json in the engine's content folder.
  static std::filesystem::path settingsFile(const Services& services);

 private:
  Settings settings_;
};

}  // namespace zd
