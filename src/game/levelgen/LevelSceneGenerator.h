#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "game/levelgen/LevelLayout.h"

namespace game {

// Builds a level scene from its layout: ground, road and trees, the garage of five cars with
// their zones, the drivable cars, the three characters, the cameras and the screen controls.
class LevelSceneGenerator {
 public:
  explicit LevelSceneGenerator(LevelLayout layout) : layout_(std::move(layout)) {}

  nlohmann::ordered_json scene() const;
  std::string text() const;  // the scene file, as written to content/scenes/NAME.json

  static constexpr const char* kPrices[4] = {"10000", "50000", "150000", "500000"};

 private:
  using json = nlohmann::ordered_json;

  json environment() const;
  json ground() const;
  json road() const;
  json trees() const;
  json garage() const;
  json parkedCar(int car) const;
  json zone(int car) const;
  json drivableCar(int car) const;
  json walker() const;
  json figure(int character) const;
  json cameras() const;
  json gameManager() const;
  json canvas() const;

  zd::Vec3 garagePoint(zd::Vec3 local) const;
  zd::Vec3 carPlace(int car) const;  // in the garage's frame

  LevelLayout layout_;
};

}  // namespace game
