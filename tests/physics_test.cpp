#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

using namespace zd;
using Events = std::vector<std::string>;

class PhysicsTest : public PhysicsFixture {
 protected:
  // After this, n steps are n × 0.02 s of simulated time: 50 steps make one second.
  void SetUp() override {
    PhysicsFixture::SetUp();
    steps(1);  // the engine's first frame has no time behind it
  }
};

TEST_F(PhysicsTest, DynamicBodyFallsOntoGroundAndBothHearOneHit) {
  GameObject& ground = solid("Ground", {0, -0.5f, 0}, Collider::Shape::Box, {20, 1, 20});
  GameObject& crate = solid("Crate", {0, 3, 0}, Collider::Shape::Box, {1, 1, 1}, false, Rigidbody::Type::Dynamic);
  auto& groundHeard = recorder(ground);
  auto& crateHeard = recorder(crate);

  steps(150);  // three seconds: falls, lands, rests

  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(crateHeard.events, Events{"hit:Ground"});  // resting contact does not flicker
  EXPECT_EQ(groundHeard.events, Events{"hit:Crate"});
  // Dropped from 2.5 m above its resting height: about 7 m/s at impact.
  const Collision& hit = crateHeard.collisions[0];
  EXPECT_NEAR(glm::length(hit.relativeVelocity), 7.0f, 0.7f);
  EXPECT_LT(hit.relativeVelocity.y, 0);  // the crate ran down into the ground
  EXPECT_GT(groundHeard.collisions[0].relativeVelocity.y, 0);
  EXPECT_GT(hit.impulse, 1.0f);
}

TEST_F(PhysicsTest, KinematicMoverPassingThroughTriggerEntersAndExitsOnce) {
  GameObject& zone = solid("Zone", {0, 0, 0}, Collider::Shape::Box, {2, 2, 2}, true);
  GameObject& walker =
      solid("Walker", {-3, 0, 0}, Collider::Shape::Capsule, {0.6f, 1.8f, 0.6f}, false, Rigidbody::Type::Kinematic);
  auto& zoneHeard = recorder(zone);
  auto& walkerHeard = recorder(walker);

  for (int i = 0; i < 60; ++i) {  // 6 m at 0.1 m a step
    walker.transform().translate({0.1f, 0, 0});
    steps(1);
  }
  EXPECT_EQ(zoneHeard.events, (Events{"enter:Walker", "exit:Walker"}));
  EXPECT_EQ(walkerHeard.events, (Events{"enter:Zone", "exit:Zone"}));
}

TEST_F(PhysicsTest, ExitsGoOutAtOnceWhenEitherSideLeavesInsideAContact) {
  struct Case {
    const char* what;
    std::function<void(GameObject& zone, GameObject& walker)> leave;
  } cases[] = {
      {"walker deactivated", [](GameObject&, GameObject& w) { w.setActive(false); }},
      {"zone deactivated", [](GameObject& z, GameObject&) { z.setActive(false); }},
      {"walker's collider switched off", [](GameObject&, GameObject& w) { w.getComponent<Collider>()->setEnabled(false); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& zone = solid("Zone", {0, 0, 0}, Collider::Shape::Box, {4, 4, 4}, true);
    GameObject& walker = solid("Walker", {0, 0, 0}, Collider::Shape::Sphere, {1, 1, 1}, false, Rigidbody::Type::Kinematic);
    auto& zoneHeard = recorder(zone);
    auto& walkerHeard = recorder(walker);
    steps(2);
    ASSERT_EQ(zoneHeard.events, Events{"enter:Walker"});

    c.leave(zone, walker);  // no step in between: the exits are already out
    EXPECT_EQ(zoneHeard.events, (Events{"enter:Walker", "exit:Walker"}));
    EXPECT_EQ(walkerHeard.events, (Events{"enter:Zone", "exit:Zone"}));
    steps(3);
    EXPECT_EQ(zoneHeard.events.size(), 2u);
    EXPECT_EQ(physics().contactCount(), 0u);
    engine->world.destroyNow(zone);
    engine->world.destroyNow(walker);
  }
}

TEST_F(PhysicsTest, DestroyedInsideATriggerExitsOnceAtTheEndOfTheFrame) {
  GameObject& zone = solid("Zone", {0, 0, 0}, Collider::Shape::Box, {4, 4, 4}, true);
  GameObject& walker = solid("Walker", {0, 0, 0}, Collider::Shape::Sphere, {1, 1, 1}, false, Rigidbody::Type::Kinematic);
  auto& zoneHeard = recorder(zone);
  steps(2);
  engine->world.destroy(walker);
  steps(1);
  EXPECT_EQ(zoneHeard.events, (Events{"enter:Walker", "exit:Walker"}));
  EXPECT_EQ(physics().bodyCount(), 1u);
}

TEST_F(PhysicsTest, ReactivatedObjectComesBackWhereItIsPlaced) {
  GameObject& zone = solid("Zone", {10, 0, 0}, Collider::Shape::Box, {2, 2, 2}, true);
  GameObject& walker = solid("Walker", {0, 0, 0}, Collider::Shape::Sphere, {1, 1, 1}, false, Rigidbody::Type::Kinematic);
  auto& zoneHeard = recorder(zone);
  steps(2);
  walker.setActive(false);
  walker.transform().setPosition({10, 0, 0});  // moved while out of the world
  steps(2);
  EXPECT_TRUE(zoneHeard.events.empty());
  walker.setActive(true);
  steps(1);
  EXPECT_EQ(zoneHeard.events, Events{"enter:Walker"});
}

TEST_F(PhysicsTest, ReactivatedDynamicBodyStartsAtRestWhereItIsPlaced) {
  solid("Ground", {0, -0.5f, 0}, Collider::Shape::Box, {100, 1, 100});
  GameObject& ball = solid("Ball", {0, 10, 0}, Collider::Shape::Sphere, {1, 1, 1}, false, Rigidbody::Type::Dynamic);
  steps(50);  // a second of falling: about 4.9 m
  EXPECT_NEAR(ball.transform().position().y, 5.1f, 0.2f);
  ball.setActive(false);
  ball.transform().setPosition({5, 10, 0});
  ball.setActive(true);
  EXPECT_EQ(glm::length(ball.getComponent<Rigidbody>()->velocity()), 0.0f);
  steps(1);
  EXPECT_NEAR(ball.transform().position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(ball.transform().position().y, 10.0f, 0.05f);
}

TEST_F(PhysicsTest, HandlerThatSwitchesOffTheOtherSideKeepsEntriesAndExitsBalanced) {
  GameObject& zone = solid("Zone", {0, 0, 0}, Collider::Shape::Box, {4, 4, 4}, true);
  GameObject& walker = solid("Walker", {0, 0, 0}, Collider::Shape::Sphere, {1, 1, 1}, false, Rigidbody::Type::Kinematic);
  // The pair is created with the lower body first; whichever side hears first switches the other off.
  auto& zoneHeard = recorder(zone);
  auto& walkerHeard = recorder(walker);
  zoneHeard.onEnter = [](GameObject& other) { other.setActive(false); };
  walkerHeard.onEnter = [](GameObject& other) { other.setActive(false); };
  steps(2);
  auto count = [](const Events& e, const char* prefix) {
    return std::count_if(e.begin(), e.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  };
  EXPECT_EQ(count(zoneHeard.events, "enter"), count(zoneHeard.events, "exit"));
  EXPECT_EQ(count(walkerHeard.events, "enter"), count(walkerHeard.events, "exit"));
  EXPECT_EQ(count(zoneHeard.events, "enter") + count(walkerHeard.events, "enter"), 1);
}

TEST_F(PhysicsTest, SceneTeardownTellsNobody) {
  GameObject& zone = solid("Zone", {0, 0, 0}, Collider::Shape::Box, {4, 4, 4}, true);
  solid("Walker", {0, 0, 0}, Collider::Shape::Sphere, {1, 1, 1}, false, Rigidbody::Type::Kinematic);
  auto& zoneHeard = recorder(zone);
  steps(2);
  auto keep = zone.components().back();  // the recorder outlives its object
  engine->world.destroyScene(0);
  EXPECT_EQ(zoneHeard.events, Events{"enter:Walker"});
  EXPECT_EQ(physics().bodyCount(), 0u);
}

TEST_F(PhysicsTest, RaycastFindsTheFirstSolidAndSkipsTriggersUnlessAsked) {
  solid("Zone", {0, 0, 5}, Collider::Shape::Box, {2, 2, 2}, true);
  solid("Wall", {0, 0, 10}, Collider::Shape::Box, {4, 4, 1});
  GameObject& hidden = solid("Hidden", {0, 0, 8}, Collider::Shape::Box, {1, 1, 1});
  hidden.setActive(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 2}, 50, hit));
  EXPECT_EQ(hit.gameObject->name, "Wall");
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 50, hit, true));
  EXPECT_EQ(hit.gameObject->name, "Zone");
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 9, hit));
}

TEST_F(PhysicsTest, MovedStaticColliderIsFoundAtItsNewPlace) {
  GameObject& parent = object("Parent");
  GameObject& wall = solid("Wall", {0, 0, 10}, Collider::Shape::Box, {4, 4, 1});
  wall.setParent(&parent);
  steps(1);
  parent.transform().setPosition({0, 0, 5});
  steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 50, hit));
  EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
}

TEST_F(PhysicsTest, StaticColliderAtRestIsNoticedWithinFourStepsOfAMove) {
  GameObject& wall = solid("Wall", {0, 0, 10}, Collider::Shape::Box, {4, 4, 1});
  steps(200);  // long at rest: looked at every fourth step only
  wall.transform().setPosition({0, 0, 20});
  RaycastHit hit;
  int stepsTaken = 0;
  do {
    steps(1);
    ++stepsTaken;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 50, hit));
  } while (hit.distance < 15 && stepsTaken < 10);
  EXPECT_LE(stepsTaken, 4);
  for (int i = 0; i < 8; ++i) {  // moving now: followed every step
    wall.transform().translate({0, 0, 1});
    steps(1);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 50, hit));
    EXPECT_NEAR(hit.distance, 20.5f + i, 1e-3f);
  }
}

TEST_F(PhysicsTest, MeshColliderIsHitOnItsTriangles) {
  engine->world.beginBatch();
  GameObject& ramp = object("Ramp");
  auto& c = ramp.addComponent<Collider>();
  c.shape = Collider::Shape::Mesh;
  c.vertices = {{-5, 0, 0}, {5, 0, 0}, {5, 5, 10}, {-5, 5, 10}};  // rises 1 in 2
  c.triangles = {0, 1, 2, 0, 2, 3};
  engine->world.endBatch();
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 10, 4}, {0, -1, 0}, 20, hit));
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
  EXPECT_GT(hit.normal.y, 0.8f);
}

TEST_F(PhysicsTest, TapOnTheViewReachesTheObjectUnderIt) {
  struct Tapped : Component {
    int downs = 0;
    void onPointerDown(const PointerEvent&) override { ++downs; }
  };
  GameObject& cam = object("Camera");
  cam.addComponent<Camera>();
  GameObject& target = solid("Target", {2, 0, 10}, Collider::Shape::Box, {1, 1, 1});
  auto& tapped = target.addComponent<Tapped>();
  // Project the target's centre: 60° vertical view, 1280×720.
  float tanHalf = std::tan(glm::radians(30.0f));
  Vec2 screen{640 + (2.0f / 10 / (tanHalf * 1280.0f / 720)) * 640, 360};
  engine->pointers.pointerDown(-1, screen);
  EXPECT_EQ(tapped.downs, 1);
  engine->pointers.pointerDown(-1, {100, 600});
  EXPECT_EQ(tapped.downs, 1);
}
