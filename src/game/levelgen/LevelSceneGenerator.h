#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "game/levelgen/LevelLayout.h"
#include "game/levelgen/RoadLine.h"

namespace game {

// Builds a level scene from its layout: ground, road and trees, the garage of five cars with
// their zones, the drivable cars, the three characters, the cameras, the zombies and their
// paths, the obstacles, the fail zones, the finish, and the screen controls.
class LevelSceneGenerator {
 public:
  explicit LevelSceneGenerator(LevelLayout layout);

  nlohmann::ordered_json scene() const;
  std::string text() const;  // the scene file, as written to content/scenes/NAME.json
  const RoadLine& roadLine() const { return line_; }
  float finishAt() const;  // distance of the finish line from the road's start

  static constexpr const char* kPrices[4] = {"10000", "50000", "150000", "500000"};
  // The garage object, whose CarsActivate the shared popups' buttons call.
  static constexpr const char* kGaragePath = "Garage";
  // Above the level's own screen and the shared popups and overlays.
  static constexpr int kFailPanelSortOrder = 30;

 private:
  using json = nlohmann::ordered_json;

  json environment() const;
  json ground() const;
  json road() const;
  json roadPath() const;
  json trees() const;
  json garage() const;
  json parkedCar(int car) const;
  json zone(int car) const;
  json drivableCar(int car) const;
  json walker() const;
  json figure(int character) const;
  json cameras() const;
  json gameManager() const;
  json bloodTemplate() const;
  void zombies(json& zombies, json& paths, json& targets) const;
  json obstacles() const;
  json failZones() const;
  json finish() const;
  json respawn() const;
  json fallCatcher() const;
  json canvas() const;
  json failPanel() const;

  zd::Vec3 garagePoint(zd::Vec3 local) const;
  zd::Vec3 carPlace(int car) const;  // in the garage's frame
  zd::Vec3 roadPoint(float s, float offset) const;  // offset to the right of the centre line
  int failSide(float s) const;  // +1 right, -1 left: the outside of the road's bend there
  bool nearGarage(zd::Vec3 p, float margin) const;

  LevelLayout layout_;
  RoadLine line_;
};

}  // namespace game
