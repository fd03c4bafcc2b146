#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "game/cameras/newsmoothfollow.h"
#include "game/level/CarsActivate.h"
#include "game/level/CoinCollection.h"
#include "game/level/Failtag.h"
#include "game/levelgen/LevelLayout.h"
#include "game/levelgen/LevelSceneGenerator.h"
#include "game/levelgen/RoadLine.h"
#include "platform/core/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Clock.h"

using namespace zd;

namespace {

// Car 1 driven off the road into the first fail zone of each real level: straight at the wreck
// it crashes there, the car camera stops following, and the level stops in that frame under the
// fail panel; into the swamp clear of the wreck the level stops a fixed moment after the car
// entered. Never at the zone's edge, where the car cannot have reached the wreck.
class WreckCrash : public EngineFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    makeEngine(ZDRIVE_CONTENT_DIR);
    layout = game::LevelLayout::all()[GetParam() - 1];
    // One file per test: ctest runs the tests of a level side by side.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    tracePath = std::filesystem::temp_directory_path() / ("zdrive-wreck-" + test.substr(0, test.find('/')) + "-" + layout.name +
                                                          "-" + std::to_string(getpid()) + ".jsonl");
    ASSERT_TRUE(engine->trace.open(tracePath.string()));
    engine->start(layout.name);
    frames(2);
    ASSERT_TRUE(engine->callMethod("CarsActivate", "playerbike1btn"));
    frames(2);
    car = at("Playcar1");
    zone = at("FailZones/FailZone1");
    ASSERT_TRUE(car && zone);
    ASSERT_EQ(car->tag, "Player");
  }
  void TearDown() override {
    game::CarsActivate::instance.reset();
    game::CoinCollection::Instance.reset();
    EngineFixture::TearDown();
    std::filesystem::remove(tracePath);
  }

  // The car put `back` metres short of `target` on the line from the road through the zone
  // (the zone is 14 m across: 10.5 m starts it just outside, past the roadside obstacles),
  // facing along it, rolling at `speed` with the accelerator held.
  void driveAt(Vec3 target, float back, float speed) {
    auto road = game::LevelSceneGenerator(layout).roadLine();
    Vec3 centre = zone->transform().position();
    Vec3 side = zone->transform().rotation() * Vec3(1, 0, 0);
    side.y = 0;
    side = glm::normalize(side);
    Vec3 out = centre + side;
    if (road.distanceTo({out.x, out.z}) < road.distanceTo({centre.x, centre.z})) side = -side;
    Vec3 start = target - side * back;
    start.y = car->transform().position().y;
    car->transform().setPosition(start);
    car->transform().setRotation(lookRotation(side));
    auto* body = car->getComponent<Rigidbody>();
    body->setVelocity(side * speed);
    body->setAngularVelocity(Vec3(0));
    GameObject* pedal = engine->pointers.findUiObject("Accelerate");
    ASSERT_TRUE(pedal);
    engine->pointers.pointerDown(1, engine->pointers.rectOf(*pedal).centre());
  }

  std::optional<int> firstFrame(const std::string& event, const std::string& key, const nlohmann::json& value) const {
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (j["event"] == event && j[key] == value) return j["frame"].get<int>();
    }
    return std::nullopt;
  }

  GameObject* at(const std::string& path) const { return engine->world.findByPath(path, engine->world.activeSceneId); }
  bool cameraFollows() const { return at("CarCamera")->getComponent<game::newsmoothfollow>()->enabled(); }

  game::LevelLayout layout;
  std::filesystem::path tracePath;
  GameObject* car = nullptr;
  GameObject* zone = nullptr;
};

TEST_P(WreckCrash, StraightAtTheWreckTheCrashIsSeenThenThePanel) {
  GameObject* wreck = at("FailZones/FailZone1/Wreck");
  ASSERT_TRUE(wreck);
  GameObject* panel = at("Levelfail");
  driveAt(wreck->transform().position(), 10.5f, 14);
  for (int i = 0; i < 180 && Time::timeScale() != 0; ++i) {
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(cameraFollows()) << "the camera stops only where the car hits the wreck";
    frames(1);
  }
  auto entered = firstFrame("sound_play", "clip", "failsting");
  auto crashed = firstFrame("crash", "other", wreck->path());
  auto stopped = firstFrame("time_scale", "value", 0);
  ASSERT_TRUE(entered && crashed && stopped)
      << entered.value_or(-1) << " " << crashed.value_or(-1) << " " << stopped.value_or(-1);
  EXPECT_EQ(*stopped, *crashed) << "the level stops as the car hits the wreck";
  EXPECT_GT(*crashed, *entered) << "after the car has been in the swamp";
  EXPECT_FALSE(cameraFollows());
  EXPECT_TRUE(panel->activeSelf());
  Vec3 atStop = car->transform().position();
  EXPECT_LT(glm::distance(Vec3(atStop.x, 0, atStop.z), wreck->transform().position() * Vec3(1, 0, 1)), 4.5f);
}

TEST_P(WreckCrash, ClearOfTheWreckTheLevelStopsShortlyAfterTheCarIsIn) {
  GameObject* panel = at("Levelfail");
  Vec3 clear = zone->transform().position() + zone->transform().rotation() * Vec3(0, 0, -9);
  driveAt(clear, 10.5f, 10);
  for (int i = 0; i < 240 && Time::timeScale() != 0; ++i) frames(1);
  auto entered = firstFrame("sound_play", "clip", "failsting");
  auto stopped = firstFrame("time_scale", "value", 0);
  ASSERT_TRUE(entered && stopped);
  const float delay = zone->getComponent<game::Failtag>()->stopDelay;
  EXPECT_GT(delay, 0);
  EXPECT_LE(delay, 1.5f) << "shortly after";
  EXPECT_NEAR(*stopped - *entered, delay * 60, 1);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(cameraFollows());
  EXPECT_FALSE(firstFrame("crash", "event", "crash")) << "nothing solid in the way";
}

INSTANTIATE_TEST_SUITE_P(Levels, WreckCrash, ::testing::Range(1, 6),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
