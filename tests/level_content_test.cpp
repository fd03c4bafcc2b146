#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "EngineFixture.h"
#include "game/level/CarsActivate.h"
#include "game/levelgen/LevelSceneGenerator.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

using namespace zd;

namespace {
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

// The committed scene is the generator's output: regenerate with `make_level_scenes`.
TEST(LevelContent, CommittedLevel1IsWhatTheGeneratorWrites) {
  std::string committed = slurp(std::filesystem::path(ZDRIVE_CONTENT_DIR) / "scenes" / "Level1.json");
  ASSERT_FALSE(committed.empty());
  EXPECT_TRUE(committed == game::LevelSceneGenerator(game::LevelLayout::level1()).text())
      << "content/scenes/Level1.json is stale: run build/release/make_level_scenes";
}

class Level1Content : public EngineFixture {
 protected:
  void SetUp() override {
    makeEngine(ZDRIVE_CONTENT_DIR);
    engine->start("Level1");
    frames(2);
  }
  void TearDown() override {
    game::CarsActivate::instance.reset();
    EngineFixture::TearDown();
  }
  GameObject* at(const std::string& path) { return engine->world.findByPath(path, 1); }
};

TEST_F(Level1Content, GarageZonesAndPricesAreWhereTheRulesExpectThem) {
  for (int car = 1; car <= 5; ++car) {
    GameObject* zone = at("Garage/Zone" + std::to_string(car));
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->tag, "Car" + std::to_string(car));
    ASSERT_TRUE(zone->getComponent<Collider>());
    EXPECT_TRUE(zone->getComponent<Collider>()->isTrigger);
    ASSERT_TRUE(zone->getComponent("Car1Colliders"));
    // Car 2's zone lets every character board; its Car1Colliders speaks last for the first.
    EXPECT_EQ(zone->getComponent("car2colliders") != nullptr, car == 2);
    if (car == 2) {
      EXPECT_EQ(zone->components().back()->className(), "Car1Colliders");
    }
  }
  const char* prices[] = {"10000", "50000", "150000", "500000"};
  for (int car = 2; car <= 5; ++car)
    EXPECT_EQ(at("Canvas/Car" + std::to_string(car) + "cost")->getComponent<Text>()->text, prices[car - 2]);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(at("Walker/Charecter" + std::to_string(c))->tag, "Charecter" + std::to_string(c));
  EXPECT_EQ(engine->world.findAllWithTag("Player").size(), 0u);  // drivable cars wait for boarding
  EXPECT_EQ(at("Canvas/Totalcoins")->getComponent<Text>()->text, "Total:0");
  EXPECT_TRUE(game::CarsActivate::instance.valid());
}

// Each character walks straight into its car's zone: the first into car 1 (always owned), the
// second and third into car 2 (offered to them whether bought or not).
TEST_F(Level1Content, EveryCharacterReachesACarItCanBoard) {
  struct Case {
    int character;
    float walkTo;  // z of the walk's end, on the walker's line
    const char* offered;
  } cases[] = {{1, 44, "Canvas/Selectcar1"}, {2, 35, "Canvas/Selectcar2"}, {3, 35, "Canvas/Selectcar2"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.character);
    SetUp();
    for (int i = 1; i <= 3; ++i) at("Walker/Charecter" + std::to_string(i))->setActive(i == c.character);
    GameObject& walker = *at("Walker");
    while (walker.transform().position().z > c.walkTo) {
      walker.transform().translate({0, 0, -0.05f});
      frames(1);
    }
    frames(3);
    EXPECT_TRUE(at(c.offered)->activeSelf());
    EXPECT_FALSE(at("Canvas/Buy2")->activeSelf());
  }
}
