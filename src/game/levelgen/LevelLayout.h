#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace game {

// What sets one level apart from another: the road, what stands along it, the light, and
// the car camera. The garage and the walk to it are the same in every level: the road
// starts south of the garage and runs north past it, so one walk and one drive out of the
// garage serve every level. The generator builds the rest the same way for every level.
struct LevelLayout {
  std::string name;
  int32_t number = 1;  // in the level table: the fail panel's Retry loads "Level" + number
  std::vector<zd::Vec2> road;  // corner points (x, z), metres, driven from the first point on
  float cornerRadius = 40;     // corners are rounded into arcs of this radius (or less)
  float roadWidth = 10;
  zd::Vec3 garageOrigin{9.5f, 0, 8};  // car 5's place; cars 4 … 1 follow along the garage's +Z
  float garageYaw = 0;                // degrees; the cars face the garage's +Z
  float carSpacing = 9;
  zd::Vec3 walkStart{7, 0, 52};
  float walkYaw = 180;
  float treeSpacing = 30;  // along the road, both sides; none beside the garage
  float treeSetback = 13;  // from the road's centre line

  // Along the road, by distance from its start (metres).
  float zombiesFrom = 150;    // the first group stands here
  float zombieSpacing = 45;   // between groups
  int walkerEvery = 3;        // every third group walks a path across the road
  float obstacleSpacing = 70; // crates beside the road, sides alternating
  float obstacleSetback = 9.5f;
  std::vector<float> failZones;  // a fail zone beside the road at each of these distances
  float finishBeforeEnd = 40;    // the finish line this far before the road ends
  uint32_t seed = 1;             // the draw of zombie groups and offsets

  zd::Vec3 sky{0.53f, 0.78f, 0.96f};
  zd::Vec3 sunDirection{-0.35f, -1.0f, 0.45f};
  zd::Vec3 fog{0.75f, 0.86f, 0.95f};
  float fogEnd = 320;
  zd::Vec3 grass{0.36f, 0.62f, 0.27f};

  std::string carCamera = "newsmoothfollow";  // or "NewFollowCamera", "SmooothCameraold"
  zd::Vec3 carCameraOffset{0, 6, -12};        // behind and above the car

  // Shared content that other parts of the game provide as prefabs, placed on top of the
  // level's own screen controls.
  std::vector<std::string> overlays{"TopUpPopup", "PauseOverlay", "HelpOverlay"};

  static LevelLayout level1();  // a straight road north
  static LevelLayout level2();  // two gentle bends
  static LevelLayout level3();  // a long westward swing and back
  static LevelLayout level4();  // a zig-zag through the fields
  static LevelLayout level5();  // the longest, at dusk
  static std::vector<LevelLayout> all();
};

}  // namespace game
