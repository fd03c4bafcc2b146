#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace game {

// What sets one level's play apart from another's: the road, the zombies and hazards along
// it, and the car camera; its look is its theme's. The garage and the walk to it are the same in every level: the road
// starts south of the garage and runs north past it, so one walk and one drive out of the
// garage serve every level. The generator builds the rest the same way for every level.
struct LevelLayout {
  std::string name;
  int32_t number = 1;          // in the level table: the fail panel's Retry loads "Level" + number
  std::vector<zd::Vec2> road;  // corner points (x, z), metres, driven from the first point on
  float cornerRadius = 40;     // corners are rounded into arcs of this radius (or less)
  float roadWidth = 10;
  zd::Vec3 garageOrigin{9.5f, 0, 8};  // car 5's place; cars 4 … 1 follow along the garage's +Z
  float garageYaw = 0;                // degrees; the cars face the garage's +Z
  float carSpacing = 9;
  zd::Vec3 walkStart{7, 0, 52};
  float walkYaw = 180;

  // Along the road, by distance from its start (metres).
  float zombiesFrom = 150;     // the first group stands here
  float zombieSpacing = 45;    // between groups
  int walkerEvery = 3;         // every third group walks a path across the road
  float obstacleSpacing = 70;  // crates beside the road, sides alternating
  float obstacleSetback = 9.5f;
  std::vector<float> failZones;  // a fail zone beside the road at each of these distances
  float finishBeforeEnd = 40;    // the finish line this far before the road ends
  uint32_t seed = 1;             // the draw of zombie groups and offsets

  std::string theme;  // its look: content/themes/THEME.json

  std::string carCamera = "newsmoothfollow";  // or "NewFollowCamera", "SmooothCameraold"
  zd::Vec3 carCameraOffset{0, 6, -12};        // behind and above the car

  // Shared content that other parts of the game provide as prefabs, placed on top of the
  // level's own screen controls.
  std::vector<std::string> overlays{"TopUpPopup", "PauseOverlay", "HelpOverlay"};

  static LevelLayout level1();  // a straight country road north
  static LevelLayout level2();  // two gentle bends through the farmland
  static LevelLayout level3();  // a long westward swing through the old town and back
  static LevelLayout level4();  // a zig-zag along the docks
  static LevelLayout level5();  // the longest, at night
  static std::vector<LevelLayout> all();
};

}  // namespace game
