#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "game/level/MoveObjectStraight.h"
#include "game/level/PathGizmos.h"
#include "game/level/moveobject.h"
#include "game/level/waypathfollow.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Clock.h"

using namespace zd;
using game::moveobject;
using game::waypathfollow;

// A path along +Z then +X: waypoints A (0,0,10), B (0,0,20), and B1 (10,0,20) under B.
class PathTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The hierarchy and the references are completed inside the batch, so the path and its
    // follower wake with all waypoints in place.
    engine->world.beginBatch();
    GameObject& root = object("Path");
    root.transform().setPosition({0, 0, 0});
    GameObject& a = object("A", &root);
    a.transform().setLocalPosition({0, 0, 10});
    GameObject& b = object("B", &root);
    b.transform().setLocalPosition({0, 0, 20});
    GameObject& b1 = object("B1", &b);
    b1.transform().setLocalPosition({10, 0, 0});
    GameObject& hidden = object("Hidden", &root);
    // Inactive itself but with an active child, to show that a hidden object takes its whole
    // subtree out of the path.
    hidden.setActive(false);
    object("UnderHidden", &hidden);
    path = &root.addComponent<waypathfollow>();
    path->raycolor = {1, 0.5f, 0, 1};
    follower = &object("Walker");
    follow = &follower->addComponent<moveobject>();
    follow->pathtofollow = path;
    follow->speed = 2;
    engine->world.endBatch();
    frames(1);  // the first frame has no elapsed time
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& w : path->pathobjs) out.push_back(w->name);
    return out;
  }
  Vec3 at() const { return follower->transform().position(); }
  float heading() const { return follower->transform().eulerAngles().y; }

  waypathfollow* path;
  GameObject* follower;
  moveobject* follow;
  // Set by a test to ask for one key press; the input work added in the gizmo test reads and
  // clears it.
  bool pressed = false;
};

TEST_F(PathTest, WaypointsAreTheActiveDescendantsInDepthFirstOrder) {
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "B1"}));
}

TEST_F(PathTest, TheFollowerMovesAtItsSpeedAndTurnsTowardsTheWaypointAhead) {
  follower->transform().setRotation(angleAxis(90, kUp));  // facing +X, the path goes +Z
  frames(30);
  EXPECT_NEAR(at().z, 2 * 0.5f, 1e-4);  // 2 units a second
  EXPECT_NEAR(at().x, 0, 1e-6);
  // Each frame closes frame time × 5 of the remaining turn: after half a second most of it.
  float remaining = std::pow(1 - 5.0f / 60, 30) * 90;
  // (1 - 5/60)^30 is about 0.073, so some 6.6 of the 90 degrees are left here; after 60 more
  // frames it is under 0.04.
  EXPECT_NEAR(heading(), remaining, 1.0);
  frames(60);
  EXPECT_NEAR(heading(), 0, 0.1);
}

// The index advances at the end of the first frame that starts within 1 of the waypoint, so
// the follower cuts the corner at B and heads for B1 from there.
TEST_F(PathTest, AWaypointWithinReachCountsAsReachedAndTheCornerIsCut) {
  follower->transform().setPosition({0, 0, 9.2f});  // 0.8 from A
  frames(1);
  EXPECT_EQ(follow->currentwaypathid, 1);
  EXPECT_LT(at().z, 10) << "advanced without reaching A";
  while (follow->currentwaypathid == 1) frames(1);
  // A frame covers 2/60, about 0.033, so when the index moves on the follower is at most one step
  // inside the radius, between about 0.967 and 1 from B.
  EXPECT_GE(glm::distance(at(), Vec3(0, 0, 20)), 1 - 2.0f / 60 - 1e-4);
  EXPECT_LE(glm::distance(at(), Vec3(0, 0, 20)), 1);
  // Two more units along the slanted line to B1: x grows while z is still short of 20, so B itself
  // was never touched.
  frames(60);
  EXPECT_GT(at().x, 1);
  EXPECT_LT(at().z, 20);
}

TEST_F(PathTest, AtTheEndTheFollowerStaysOnTheLastWaypoint) {
  // Half a unit a frame, which covers the whole path in about a second; the loop runs for two.
  follow->speed = 30;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    ASSERT_LE(follow->currentwaypathid, 3);
  }
  // With waypoints 0 to 2, index 3 means past the end. It is reached while still up to 1 short of
  // B1, so the exact position below shows that the follower goes on to the last waypoint after the
  // index has run out.
  EXPECT_EQ(follow->currentwaypathid, 3);
  EXPECT_EQ(at(), Vec3(10, 0, 20));
  Quat facing = follower->transform().rotation();
  frames(30);
  EXPECT_EQ(at(), Vec3(10, 0, 20));
  EXPECT_EQ(follower->transform().rotation(), facing) << "standing on it keeps the facing";
}

TEST_F(PathTest, AtSpeedZeroTheFollowerOnlyTurnsAndDoesNotAdvance) {
  follow->speed = 0;
  follower->transform().setPosition({-5, 0, 10});  // A lies 5 to the +X side
  frames(120);
  EXPECT_EQ(at(), Vec3(-5, 0, 10));
  EXPECT_NEAR(heading(), 90, 0.1);
  // A is 5 away, out of reach, and turning alone does not change that.
  EXPECT_EQ(follow->currentwaypathid, 0);
}

TEST_F(PathTest, AtTimeScaleZeroNothingMovesOrTurnsButAWaypointWithinReachStillCounts) {
  GameObject& mover = object("Mover");
  auto& straight = mover.addComponent<game::MoveObject>();
  straight.target = path->pathobjs[2].get();
  straight.speed = 3;
  // About 0.71 from A, so within reach without moving. The reach check does not depend on elapsed
  // time and still counts A, once; B is then more than 10 away.
  follower->transform().setPosition({0.5f, 0, 9.5f});
  follower->transform().setRotation(angleAxis(200, kUp));
  engine->clock.setTimeScale(0);
  frames(30);
  EXPECT_EQ(at(), Vec3(0.5f, 0, 9.5f));
  EXPECT_NEAR(heading(), 200, 1e-3);
  EXPECT_EQ(follow->currentwaypathid, 1);
  frames(30);
  EXPECT_EQ(follow->currentwaypathid, 1) << "B is out of reach";
  EXPECT_EQ(mover.transform().position(), Vec3(0));
}

TEST_F(PathTest, AMissingPathOrAnEmptyOneMovesNothing) {
  GameObject& empty = object("EmptyPath");
  auto& none = empty.addComponent<waypathfollow>();
  follower->transform().setPosition({1, 2, 3});
  // A path without children and no path at all have to behave alike: no movement, and the index
  // stays at 0.
  for (waypathfollow* p : {&none, static_cast<waypathfollow*>(nullptr)}) {
    follow->pathtofollow = p;
    frames(10);
    EXPECT_EQ(at(), Vec3(1, 2, 3));
    EXPECT_EQ(follow->currentwaypathid, 0);
  }
}

TEST_F(PathTest, TheStraightMoverHeadsForItsTargetWithoutTurningAndStopsOnIt) {
  GameObject& mover = object("Mover");
  mover.transform().setPosition({0, 0, -10});
  mover.transform().setRotation(angleAxis(30, kUp));
  auto& straight = mover.addComponent<game::MoveObject>();
  straight.target = path->pathobjs[2].get();  // B1 at (10, 0, 20)
  straight.speed = 6;
  frames(60);
  Vec3 p = mover.transform().position();
  // One second at speed 6. The cross product below is zero only if the way taken is parallel to
  // (10, 0, 30), the straight line to the target.
  EXPECT_NEAR(glm::distance(p, Vec3(0, 0, -10)), 6, 1e-3);
  EXPECT_NEAR(glm::length(glm::cross(glm::normalize(p - Vec3(0, 0, -10)), glm::normalize(Vec3(10, 0, 30)))), 0, 1e-4);
  EXPECT_NEAR(mover.transform().eulerAngles().y, 30, 1e-3);
  // The whole way is about 31.6 units, a little over 5 s at this speed; the remaining time shows
  // that the mover neither overshoots nor drifts off.
  frames(600);
  EXPECT_EQ(mover.transform().position(), Vec3(10, 0, 20));
}

// The debug drawing: a key shows each path as lines between its waypoints and a sphere on
// every waypoint but the first, in the path's colour; the key again takes it away.
TEST_F(PathTest, TheGizmoKeyDrawsEachPathAsLinesAndSpheresInItsColour) {
  GameObject& host = object("Debug");
  auto& gizmos = host.addComponent<game::PathGizmos>();
  gizmos.lift = 0;
  frames(1);
  EXPECT_FALSE(gizmos.showing());
  engine->addWork(Engine::Phase::Input, [this] {
    if (pressed)
      engine->input.keyDown('g');
    else
      engine->input.keyUp('g');
    pressed = false;
  });
  pressed = true;
  frames(2);
  ASSERT_TRUE(gizmos.showing());
  std::vector<MeshRenderer*> lines, spheres;
  for (auto& o : engine->world.objects()) {
    if (o->isDestroyed() || !o->parent() || o->parent()->name != "PathDrawing") continue;
    auto* mesh = o->getComponent<MeshRenderer>();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->color, (Color{1, 0.5f, 0, 1}));
    (mesh->shape == MeshKind::Box ? lines : spheres).push_back(mesh);
  }
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(spheres.size(), 2u);
  // A → B: a thin box halfway, as long as the gap, along it.
  Transform& ab = lines[0]->transform();
  EXPECT_NEAR(glm::distance(ab.position(), Vec3(0, 0, 15)), 0, 1e-4);
  EXPECT_NEAR(ab.localScale().z, 10, 1e-4);
  EXPECT_NEAR(glm::dot(ab.forward(), Vec3(0, 0, 1)), 1, 1e-4);
  Transform& bb1 = lines[1]->transform();
  EXPECT_NEAR(glm::distance(bb1.position(), Vec3(5, 0, 20)), 0, 1e-4);
  EXPECT_NEAR(glm::dot(bb1.forward(), Vec3(1, 0, 0)), 1, 1e-4);
  EXPECT_NEAR(glm::distance(spheres[0]->transform().position(), Vec3(0, 0, 20)), 0, 1e-4);
  EXPECT_NEAR(glm::distance(spheres[1]->transform().position(), Vec3(10, 0, 20)), 0, 1e-4);
  EXPECT_NEAR(spheres[0]->transform().localScale().x, 0.6f, 1e-5);
  EXPECT_EQ(path->pathobjs.size(), 3u) << "the drawing adds no waypoints";
  pressed = true;
  frames(2);
  EXPECT_FALSE(gizmos.showing());
  EXPECT_EQ(engine->world.find("PathDrawing"), nullptr);
}
