#include "game/levelgen/LevelLayout.h"

namespace game {

LevelLayout LevelLayout::level1() {
  LevelLayout l;
  l.name = "Level1";
  l.road = {{0, -40}, {0, 600}};
  l.garageOrigin = {9.5f, 0, 8};
  l.walkStart = {7, 0, 52};
  return l;
}

}  // namespace game
