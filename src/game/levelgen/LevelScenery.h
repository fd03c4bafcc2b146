#pragma once
#include <functional>

#include <nlohmann/json.hpp>

#include "game/levelgen/LevelLayout.h"
#include "game/levelgen/LevelTheme.h"
#include "game/levelgen/RoadLine.h"

namespace game {

// The stages of a level scene that its theme dresses: the sky and light, the ground, the road
// with its verges and markings, and the rows of props along it.
class LevelScenery {
 public:
  using json = nlohmann::ordered_json;
  // True where nothing may stand within `radius` metres of p: the garage's ground, a swamp.
  using KeepClear = std::function<bool(zd::Vec2 p, float radius)>;

  LevelScenery(const LevelLayout& layout, const LevelTheme& theme, const RoadLine& line, KeepClear keepClear);

  json environment() const;
  json ground() const;
  json road() const;
  json props() const;

 private:
  void propRow(const LevelTheme::Prop& prop, uint32_t seed, json& out) const;
  bool offTheRoad(const LevelTheme::Prop& prop, zd::Vec3 foot, float yaw) const;

  const LevelLayout& layout_;
  const LevelTheme& theme_;
  const RoadLine& line_;
  KeepClear keepClear_;
};

}  // namespace game
