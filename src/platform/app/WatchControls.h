#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace zd {

class GameObject;
class WatchSession;

// The controls over a watched run: pause, the speed, Back, and the offer once it is over (race
// the run's ghost, or the menu). Built in code over whatever the run shows; its texts are these
// keys of the string tables.
class WatchControls : public Component {
 public:
  struct Labels {
    static constexpr const char* pause = "watch.pause";
    static constexpr const char* resume = "watch.play";
    static constexpr const char* speed = "watch.speed";  // "×{speed}"
    static constexpr const char* back = "watch.back";
    static constexpr const char* race = "watch.race";
    static constexpr const char* menu = "watch.menu";
    static constexpr const char* ended = "watch.ended";
    static constexpr const char* ghostOnly = "watch.ghost_only";
  };
  static constexpr int kSortOrder = 900;  // over the game's own UI and its cards

  // Builds the layer (kept alive over scene loads) in the current world; its root is the layer.
  static WatchControls& build(WatchSession& session);
  GameObject& layer() { return gameObject(); }

  void showPlaying(bool paused, float speed);
  // The end card over the dimmed screen: its line (a key), and the race offer or Back.
  void showOffer(const std::string& lineKey, bool raceOffered);

  // The buttons.
  void Pause();
  void Speed();
  void Back();
  void Race();
  void Menu();

  static void reflect(ClassBuilder<WatchControls>& c);
  static std::string speedFigure(float speed);  // "0.5", "2"

 private:
  void button(GameObject& parent, const char* name, const char* method, Vec2 offset, Vec2 size, Color colour, const char* key);

  WatchSession* session_ = nullptr;
  GameObject* bar_ = nullptr;
  GameObject* card_ = nullptr;
  Text* pauseLabel_ = nullptr;
  Text* speedLabel_ = nullptr;
  Text* line_ = nullptr;
  GameObject* raceButton_ = nullptr;
  GameObject* menuButton_ = nullptr;
  GameObject* backButton_ = nullptr;
};

}  // namespace zd
