#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

#include "game/levelgen/LevelLayout.h"
#include "game/levelgen/LevelTheme.h"
#include "game/levelgen/RoadLine.h"

namespace game {

// Builds a level scene from its layout and theme: the place (sky, ground, road, props), the
// garage of five cars with their zones, the drivable cars, the three characters, the cameras,
// the zombies and their paths, the obstacles, the fail zones, the finish, and the screen.
class LevelSceneGenerator {
 public:
  // Dressed by the theme of the layout's name in `themes`.
  explicit LevelSceneGenerator(LevelLayout layout, const std::filesystem::path& themes = LevelTheme::directory());
  LevelSceneGenerator(LevelLayout layout, LevelTheme theme);

  nlohmann::ordered_json scene() const;
  std::string text() const;  // the scene file, as written to content/scenes/NAME.json
  const RoadLine& roadLine() const { return line_; }
  const LevelTheme& theme() const { return theme_; }
  float finishAt() const;  // distance of the finish line from the road's start

  static constexpr const char* kPrices[4] = {"10000", "50000", "150000", "500000"};
  // The garage object, whose CarsActivate the shared popups' buttons call.
  static constexpr const char* kGaragePath = "Garage";
  // Above the level's own screen and the shared popups and overlays.
  static constexpr int kFailPanelSortOrder = 30;

 private:
  using json = nlohmann::ordered_json;

  json roadPath() const;
  json garage() const;
  json parkedCar(int car) const;
  json zone(int car) const;
  json drivableCars() const;
  json drivableCar(int car) const;
  json walker() const;
  json figure(int character) const;
  json cameras() const;
  json gameManager() const;
  json bloodTemplate() const;
  json zombies() const;  // the zombies, their paths and their targets
  json obstacles() const;
  json failZones() const;
  json finish() const;
  json respawn() const;
  json fallCatcher() const;
  json canvas() const;
  json onFootControls() const;
  json drivingControls() const;
  json hud() const;  // a list of objects
  json failPanel() const;
  json intro() const;
  json strikePopups() const;

  zd::Vec3 garagePoint(zd::Vec3 local) const;
  zd::Vec3 carPlace(int car) const;                 // in the garage's frame
  zd::Vec3 roadPoint(float s, float offset) const;  // offset to the right of the centre line
  int failSide(float s) const;                      // +1 right, -1 left: the outside of the road's bend there
  bool nearGarage(zd::Vec3 p, float margin) const;
  std::vector<zd::Vec2> swampCentres() const;
  std::vector<std::pair<float, zd::Vec3>> obstaclePlaces() const;  // distance along the road, place
  bool keepsClear(zd::Vec2 p, float reach) const;                  // no scenery stands there

  LevelLayout layout_;
  LevelTheme theme_;
  RoadLine line_;
};

}  // namespace game
