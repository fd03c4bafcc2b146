#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace game {

// What sets one level apart from another: the road, where the garage stands beside it, where
// the walk starts, the light, and the car camera. The generator builds the rest the same way
// for every level.
struct LevelLayout {
  std::string name;
  std::vector<zd::Vec2> road;  // centre line (x, z), metres, driven from the first point on
  float roadWidth = 10;
  zd::Vec3 garageOrigin{0, 0, 0};  // car 5's place; cars 4 … 1 follow along the garage's +Z
  float garageYaw = 0;             // degrees; the cars face the garage's +Z
  float carSpacing = 9;
  zd::Vec3 walkStart{0, 0, 0};
  float walkYaw = 180;
  float treeSpacing = 30;          // along the road, both sides; none beside the garage
  float treeSetback = 13;          // from the road's centre line

  zd::Vec3 sky{0.53f, 0.78f, 0.96f};
  zd::Vec3 sunDirection{-0.35f, -1.0f, 0.45f};
  zd::Vec3 fog{0.75f, 0.86f, 0.95f};
  float fogEnd = 320;

  std::string carCamera = "newsmoothfollow";  // or "NewFollowCamera", "SmooothCameraold"
  zd::Vec3 carCameraOffset{0, 6, -12};        // behind and above the car

  // Shared overlays (pause, help) that other parts of the game provide as prefabs; they are
  // placed on top of the level's own screen controls.
  std::vector<std::string> overlays;

  // The first level: a straight road north with the garage on its east side.
  static LevelLayout level1();
};

}  // namespace game
