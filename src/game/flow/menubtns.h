#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

// Menu, result-screen and fail-panel buttons: every scene change goes through the loading
// screen, after an interstitial where one is ready, and leaves the game running.
class menubtns : public zd::Component {
 public:
  int32_t Randamnumber = 0;  // the last level drawn here, or the scene's value; Retry replays it
  // Set on a result screen: its level number is the level just played, when there was one
  // (the scene's own value otherwise), so its Retry retries the level that was failed.
  bool retriesPlayedLevel = false;

  // The level being played or played last, noted by the level itself as it starts; 0: none yet,
  // or a scene outside the level table.
  static inline int32_t PlayedLevel = 0;
  static int32_t levelNumberOf(const std::string& scene);  // "Level3" gives 3; 0 if not a level

  void awake() override;

  void Play();
  void Next();
  void Retry();
  void Home();
  void More();

  static void reflect(zd::ClassBuilder<menubtns>& c);

 private:
  void drawLevel();
  static void loadLevel(int32_t number);  // levels 1..5; any other number loads nothing
  static void throughLoading(const std::string& scene);
};

}  // namespace game
