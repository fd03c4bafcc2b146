#pragma once
#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace game {

// What the main menu's entrances share: the sound setting is applied on waking; on start the
// coin total gets its first value if it has none, the title, total, play, sound and more
// elements spring in from the left, each after its own delay, and the total is shown.
class MenuEntrance : public zd::Component {
 public:
  zd::Ref<zd::GameObject> Play, sound, more, total, title;
  zd::Ref<zd::Text> Totalcoins;

  void awake() override;
  void start() override;

 protected:
  using Delays = std::array<float, 5>;  // title, total, Play, sound, more
  explicit MenuEntrance(Delays delays) : delays_(delays) {}

  // Before the elements spring in: what an entrance adds of its own.
  virtual void beforeEntrance() {}

  // The fields both entrances have, under the names their scenes use.
  template <class Entrance>
  static void reflectShared(zd::ClassBuilder<Entrance>& c) {
    c.field("Play", &MenuEntrance::Play)
        .field("sound", &MenuEntrance::sound)
        .field("more", &MenuEntrance::more)
        .field("total", &MenuEntrance::total)
        .field("title", &MenuEntrance::title)
        .field("Totalcoins", &MenuEntrance::Totalcoins);
  }

 private:
  Delays delays_;
  int32_t Totalcost = 0;
};

}  // namespace game
