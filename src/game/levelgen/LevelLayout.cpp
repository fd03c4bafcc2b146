#include "game/levelgen/LevelLayout.h"

namespace game {

LevelLayout LevelLayout::level1() {
  LevelLayout l;
  l.name = "Level1";
  l.number = 1;
  l.theme = "countryroad";
  l.road = {{0, -40}, {0, 680}};
  // A distance along the road, not a z: 420 m from the start at z = -40 is z = 380.
  l.failZones = {420};
  l.seed = 11;
  return l;
}

LevelLayout LevelLayout::level2() {
  LevelLayout l;
  l.name = "Level2";
  l.number = 2;
  l.theme = "farmland";
  l.road = {{0, -40}, {0, 150}, {60, 260}, {60, 400}, {-20, 520}, {-20, 760}};
  l.failZones = {330, 560};
  l.zombieSpacing = 40;
  l.seed = 22;
  l.carCameraOffset = {0, 7, -14};
  return l;
}

LevelLayout LevelLayout::level3() {
  LevelLayout l;
  l.name = "Level3";
  l.number = 3;
  l.theme = "oldtown";
  l.road = {{0, -40}, {0, 140}, {-70, 240}, {-70, 360}, {30, 480}, {130, 540}, {130, 760}, {60, 900}, {60, 1060}};
  l.failZones = {300, 640, 900};
  l.zombieSpacing = 42;
  // With 2, the second, fourth and sixth groups are walkers, and so on.
  l.walkerEvery = 2;
  l.seed = 33;
  return l;
}

LevelLayout LevelLayout::level4() {
  LevelLayout l;
  l.name = "Level4";
  l.number = 4;
  l.theme = "docks";
  l.road = {{0, -40}, {0, 130}, {50, 220}, {-10, 320}, {50, 420}, {-10, 520}, {50, 620}, {50, 740}, {-40, 860}, {-40, 1180}};
  l.cornerRadius = 45;
  l.failZones = {380, 700, 950};
  l.zombieSpacing = 38;
  l.obstacleSpacing = 55;
  l.seed = 44;
  l.carCameraOffset = {0, 8, -13};
  return l;
}

LevelLayout LevelLayout::level5() {
  LevelLayout l;
  l.name = "Level5";
  l.number = 5;
  l.theme = "nightrun";
  l.road = {{0, -40},    {0, 160},   {80, 270},  {80, 420},  {0, 540},    {-100, 620},
            {-100, 800}, {-20, 920}, {60, 1000}, {60, 1200}, {-30, 1330}, {-30, 1540}};
  l.failZones = {350, 760, 1150, 1400};
  l.zombieSpacing = 36;
  l.walkerEvery = 2;
  l.seed = 55;
  return l;
}

std::vector<LevelLayout> LevelLayout::all() { return {level1(), level2(), level3(), level4(), level5()}; }

}  // namespace game
