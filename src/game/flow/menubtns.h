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
