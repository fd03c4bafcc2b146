#pragma once
#include <filesystem>

#include "platform/app/Engine.h"
#include "platform/app/Settings.h"

namespace zd {

// Reads the settings file when the engine starts and sets up the ad facade from it. A file
// that cannot be used is one line on stderr, and the game runs without ads.
class AdsModule : public Engine::Module {
 public:
  explicit AdsModule(const Engine& engine);
  ~AdsModule() override;

  const Settings& settings() const { return settings_; }
  // $ZDRIVE_SETTINGS when set, else settings.json in the engine's content folder.
  static std::filesystem::path settingsFile(const Engine& engine);

 private:
  Settings settings_;
};

}  // namespace zd
