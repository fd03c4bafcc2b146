#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>

#include "TracedFixture.h"
#include "game/level/CharecterDowncollder.h"
#include "game/level/CrashDamage.h"
#include "game/level/Failtag.h"
#include "game/level/LevelFinishTag.h"
#include "game/level/playerHealthbar.h"
#include "platform/controls/DrivingControls.h"
#include "platform/os/Vibration.h"
#include "platform/physics/DrivableCar.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"

using namespace zd;
using game::playerHealthbar;

class OutcomeTest : public TracedFixture {
 protected:
  void SetUp() override {
    TracedFixture::SetUp();
    player = &object("Car");
    player->tag = "Player";
    stranger = &object("Stranger");
  }
  // Only the other object is filled in, which is enough for handlers that go by who touched them;
  // crash damage needs the impact and gets real contacts instead.
  Collision by(GameObject& o) { return Collision{&o, {}, 0}; }

  GameObject *player, *stranger;
};

// Contacts 0.25 s apart within the finish's second, of both kinds: one change to "Win", one
// second after the first contact.
TEST_F(OutcomeTest, TheFinishLoadsWinOnceOneSecondAfterTheFirstContact) {
  GameObject& finish = object("Finish");
  finish.tag = "Finish";
  auto& tag = finish.addComponent<game::LevelFinishTag>();
  frames(1);
  double first = engine->clock.time();
  tag.onCollisionEnter(by(*stranger));
  tag.onTriggerEnter(*player);
  frames(15);
  // This contact and the one at 0.5 s must not restart the wait: counting from the last would put
  // the load at 1.5 s instead of 1 s.
  tag.onCollisionEnter(by(*player));
  frames(15);
  tag.onTriggerEnter(*player);
  // Runs as long as the coming frame would still end before the full second; the 1e-6 keeps
  // rounding in the summed frame times from adding a frame. The single frame after the loop is
  // then the one that has to load.
  while (engine->clock.time() + 1.0 / 60 < first + 1 - 1e-6) {
    frames(1);
    EXPECT_TRUE(loaded.empty()) << engine->clock.time() - first;
  }
  frames(1);
  EXPECT_EQ(loaded, std::vector<std::string>{"Win"});
  // Two more seconds, enough for a load started by one of the later contacts to appear as a second
  // entry.
  frames(120);
  EXPECT_EQ(loaded, std::vector<std::string>{"Win"});
}

TEST_F(OutcomeTest, AFinishNotTaggedFinishOrTouchedByAnotherObjectNeverFires) {
  // Each case breaks just one of the two conditions, the finish's own tag or the toucher's, so
  // neither can stand in for the other.
  struct Case {
    const char* finishTag;
    bool byPlayer;
  } cases[] = {{"Untagged", true}, {"Finish", false}};
  for (auto& c : cases) {
    SetUp();
    loaded.clear();
    GameObject& finish = object("Finish");
    finish.tag = c.finishTag;
    auto& tag = finish.addComponent<game::LevelFinishTag>();
    frames(1);
    GameObject& toucher = c.byPlayer ? *player : *stranger;
    tag.onCollisionEnter(by(toucher));
    tag.onTriggerEnter(toucher);
    // Three seconds, well past the one-second delay, so a load that was merely waiting would have
    // come by now.
    frames(180);
    EXPECT_TRUE(loaded.empty()) << c.finishTag;
  }
}

TEST_F(OutcomeTest, TheFailPanelShowsForThePlayerOnlyAndStopsTheLevel) {
  for (bool withPauseOverlay : {true, false}) {
    SCOPED_TRACE(withPauseOverlay ? "with a pause overlay" : "without one");
    SetUp();
    GameObject& panel = object("Levelfail");
    GameObject& overlay = object("PauseOverlay");
    GameObject& zone = object("FailZone");
    auto& fail = zone.addComponent<game::Failtag>();
    fail.Levelfail = &panel;
    if (withPauseOverlay) fail.PauseOverlay = &overlay;
    frames(1);
    EXPECT_FALSE(panel.activeSelf());
    fail.onTriggerEnter(*stranger);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(engine->clock.timeScale(), 1.0f);
    fail.onTriggerEnter(*player);
    // The level goes on for a moment in the zone, so a crash there is seen; entering again
    // does not put the stop off.
    const int delayFrames = int(std::lround(fail.stopDelay * 60));
    ASSERT_GT(delayFrames, 1);
    frames(delayFrames - 1);
    fail.onTriggerEnter(*player);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(engine->clock.timeScale(), 1.0f);
    frames(2);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(engine->clock.timeScale(), 0.0f);
    EXPECT_EQ(overlay.activeSelf(), !withPauseOverlay) << "its escape key would resume the level";
    EXPECT_TRUE(trace("missing_reference").empty());
    // Reaching the finish meanwhile wins nothing: the level stands still under the panel.
    GameObject& finish = object("Finish");
    finish.tag = "Finish";
    finish.addComponent<game::LevelFinishTag>().onTriggerEnter(*player);
    frames(600);
    EXPECT_TRUE(panel.activeSelf()) << "stays shown";
    EXPECT_TRUE(loaded.empty());
  }
}

TEST_F(OutcomeTest, TheHealthBarFillsWithTheHealthAndLoadsFailWhileItIsUsedUp) {
  GameObject& bar = object("HealthBar");
  auto& image = bar.addComponent<Image>();
  image.fillAmount = 0.3f;
  auto& health = bar.addComponent<playerHealthbar>();
  health.HealthBar = &image;
  // The bar has to refill the health before it first checks it, or this leftover value would load
  // "Fail" at the start of a level.
  playerHealthbar::Health = -5;  // left over from an earlier level
  frames(1);
  EXPECT_FLOAT_EQ(playerHealthbar::Health, 100);
  EXPECT_FLOAT_EQ(image.fillAmount, 1);
  playerHealthbar::Health = 40;
  frames(1);
  // The fill is health divided by the full 100, so 40 gives 0.4.
  EXPECT_FLOAT_EQ(image.fillAmount, 0.4f);
  EXPECT_FALSE(engine->scenes.hasPendingLoad());
  // Exactly zero already counts as used up, and one frame is enough for both the request and the
  // load.
  playerHealthbar::Health = 0;
  engine->runFrame(1.0 / 60);
  EXPECT_EQ(loaded, std::vector<std::string>{"Fail"});
}

// The request is made again each frame until a scene replaces the level; with no "Fail" in
// the catalogue that never happens, so every frame asks.
TEST_F(OutcomeTest, TheHealthBarAsksForFailEveryFrameUntilTheSceneIsReplaced) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zdrive-no-fail-scene-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "scenes");
  makeEngine(dir);
  std::vector<std::string> refused;
  engine->scenes.onRefused([&](const std::string& name) { refused.push_back(name); });
  GameObject& bar = object("HealthBar");
  auto& image = bar.addComponent<Image>();
  bar.addComponent<playerHealthbar>().HealthBar = &image;
  frames(1);
  playerHealthbar::Health = -1;
  frames(3);
  EXPECT_EQ(refused, (std::vector<std::string>{"Fail", "Fail", "Fail"}));
  engine.reset();
  std::filesystem::remove_all(dir);
}

TEST_F(OutcomeTest, TheRespawnPutsTheObjectOnTheSpawnPointKeepingFacingAndMotion) {
  GameObject& spawn = object("Spawn");
  spawn.transform().setPosition({3, 2, -7});
  spawn.transform().setRotation(angleAxis(45, kUp));
  GameObject& cube = object("Catcher");
  cube.tag = "Cube";
  GameObject& body = solid("Faller", {50, -30, 80}, Collider::Shape::Box, {1, 1, 1}, false, Rigidbody::Type::Dynamic);
  body.transform().setRotation(angleAxis(120, kUp));
  auto& respawn = body.addComponent<game::CharecterDowncollder>();
  respawn.spawnpoint = &spawn;
  steps(1);
  body.getComponent<Rigidbody>()->setVelocity({4, -20, 1});
  Quat facing = body.transform().rotation();
  respawn.onTriggerEnter(*stranger);
  EXPECT_NE(body.transform().position(), spawn.transform().position());
  respawn.onTriggerEnter(cube);
  EXPECT_EQ(body.transform().position(), Vec3(3, 2, -7));
  EXPECT_EQ(body.transform().rotation(), facing);
  steps(1);
  Vec3 v = body.getComponent<Rigidbody>()->velocity();
  EXPECT_NEAR(v.x, 4, 0.01);
  EXPECT_LT(v.y, -19);
  EXPECT_NEAR(body.transform().position().x, 3 + 4 * 0.02, 0.01) << "moved on from the spawn point";
}

// A real car driven into a wall through the driving controls, at a speed and angle: the
// impact it feels and what the crash costs.
class CrashTest : public TracedFixture {
 protected:
  void SetUp() override {
    TracedFixture::SetUp();
    solid("Ground", {0, -0.5f, 0}, Collider::Shape::Box, {600, 1, 600});
    wall = &solid("Wall", {0, 1.5f, kWallZ}, Collider::Shape::Box, {600, 3, 1});
    engine->world.beginBatch();
    car = &object("Car");
    car->tag = "Player";
    car->transform().setPosition({0, 0.3f, 0});
    auto& rb = car->addComponent<Rigidbody>();
    rb.mass = 1200;
    auto& c = car->addComponent<Collider>();
    c.center = {0, 0.8f, 0};
    c.size = {1.8f, 0.8f, 4.2f};
    car->addComponent<DrivableCar>();
    damage = &car->addComponent<game::CrashDamage>();
    controls = &object("controls").addComponent<DrivingControls>();
    engine->world.endBatch();
    game::playerHealthbar::Health = 100;
    steps(25);
  }
  static constexpr float kWallZ = 80;
  // Drives at the wall from `distance` metres before it, heading `angle` degrees off square,
  // arriving at about `speed`.
  void crashAt(float speed, float angle, float distance) {
    car->transform().setPosition({0, 0.3f, kWallZ - distance});
    car->transform().setRotation(angleAxis(angle, kUp));
    steps(1);
    controls->AccelerateDown();
    while (car->getComponent<DrivableCar>()->forwardSpeed() < speed) steps(1);
    controls->AccelerateUp();
    for (int i = 0; i < 300 && trace("crash").empty(); ++i) steps(1);
    steps(10);
  }

  GameObject *car, *wall;
  game::CrashDamage* damage;
  DrivingControls* controls;
};

TEST_F(CrashTest, AHardCrashCostsHealthInProportionToItsImpactAndALightOneNothing) {
  struct Case {
    float speed, angle;
    float distance;
    bool costs;
    float minImpact, maxImpact;  // m/s the contact takes out of the car
  } cases[] = {
      {4, 0, 20, false, 0, 6},   // parking speed
      {12, 0, 30, true, 9, 13},  // head on
      {25, 0, 75, true, 20, 26},
      {25, 80, 18, false, 0, 4},  // a graze along the wall
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " m/s at " << c.angle << " degrees");
    SetUp();
    crashAt(c.speed, c.angle, c.distance);
    auto crashes = trace("crash");
    if (!c.costs) {
      EXPECT_TRUE(crashes.empty());
      EXPECT_FLOAT_EQ(game::playerHealthbar::Health, 100);
      continue;
    }
    ASSERT_EQ(crashes.size(), 1u);
    float impact = crashes[0]["impact"];
    EXPECT_GE(impact, c.minImpact);
    EXPECT_LE(impact, c.maxImpact);
    EXPECT_NEAR(game::playerHealthbar::Health, 100 - damage->healthPerImpactSpeed * impact, 0.02);
    EXPECT_EQ(crashes[0]["other"], "Wall");
  }
}

// A crash that costs health buzzes the player's device once, unless the switch is off.
TEST_F(CrashTest, AHardCrashBuzzesTheDeviceUnlessVibrationIsOff) {
  struct Case {
    const char* stored;  // "Vibration", nullptr: absent
    float speed;
    std::vector<int> pulses;
  } cases[] = {
      {nullptr, 12, {game::CrashDamage::kCrashPulseMs}},
      {"On", 12, {game::CrashDamage::kCrashPulseMs}},
      {"Off", 12, {}},
      {"On", 4, {}},  // parking speed: no crash
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.stored ? c.stored : "absent") << " at " << c.speed << " m/s");
    SetUp();
    if (c.stored) Store::setString("Vibration", c.stored);
    std::vector<int> pulses;
    Vibration::setDevice([&](int ms) { pulses.push_back(ms); });
    crashAt(c.speed, 0, 30);
    Vibration::setDevice(nullptr);
    EXPECT_EQ(pulses, c.pulses);
  }
}

// Crashing hard enough, often enough: the health bar loads "Fail".
TEST_F(CrashTest, RepeatedCrashesUseUpTheHealthAndTheBarLoadsFail) {
  GameObject& bar = object("HealthBar");
  auto& image = bar.addComponent<Image>();
  bar.addComponent<playerHealthbar>().HealthBar = &image;
  steps(1);
  int crashes = 0;
  // Health carries over from run to run, and the cap of 8 runs ends the test if the damage never
  // adds up to 100.
  for (int run = 0; run < 8 && loaded.empty(); ++run) {
    controls->BrakeDown();  // back off the wall
    steps(150);
    controls->BrakeUp();
    controls->AccelerateDown();
    // The trace keeps earlier crashes, so a new one shows as a count above those already seen.
    for (int i = 0; i < 300 && trace("crash").size() == size_t(crashes) && loaded.empty(); ++i) steps(1);
    if (!loaded.empty()) break;  // the level and its controls are gone
    controls->AccelerateUp();
    crashes = int(trace("crash").size());
    steps(60);
  }
  EXPECT_EQ(loaded, std::vector<std::string>{"Fail"});
  // One crash alone must not empty the bar; the failure has to come from damage added up.
  EXPECT_GE(trace("crash").size(), 2u);
  EXPECT_LE(game::playerHealthbar::Health, 0);
}
