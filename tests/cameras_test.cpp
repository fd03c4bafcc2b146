#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "game/cameras/CarCameraStart.h"
#include "game/cameras/NewFollowCamera.h"
#include "game/cameras/SmooothCameraold.h"
#include "game/cameras/newsmoothfollow.h"
#include "platform/core/World.h"

using namespace zd;

namespace {
void expectVec(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

// A "Player" that the test moves, and a camera object that is switched on when wanted.
class FollowCameraTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    player = &object("Playcar1");
    player->tag = "Player";
    cam = &object("CarCamera");
    cam->setActive(false);
  }
  void expectLooksAtPlayer() {
    Vec3 to = player->transform().position() - cam->transform().position();
    expectVec(cam->transform().forward(), glm::normalize(to));
  }
  GameObject *player, *cam;
};

TEST_F(FollowCameraTest, SmoothFollowEasesTowardsTheOffsetAtThreeTimesFrameTime) {
  auto& follow = cam->addComponent<game::newsmoothfollow>();
  follow.relCameraPos = {0, 6, -12};
  cam->transform().setPosition({0, 0, 0});
  player->transform().setPosition({0, 0, 10});
  cam->setActive(true);
  frames(1);  // first frame: dt 0, the target is taken, the camera only turns
  expectVec(cam->transform().position(), {0, 0, 0});
  expectLooksAtPlayer();

  frames(1, 0.1);  // 30 % of the way to (0, 6, -2)
  expectVec(cam->transform().position(), {0, 1.8f, -0.6f});
  player->transform().setPosition({4, 0, 30});  // the player drives on
  frames(1, 0.1);
  expectVec(cam->transform().position(), lerp(Vec3(0, 1.8f, -0.6f), Vec3(4, 6, 18), 0.3f));
  expectLooksAtPlayer();

  frames(1, 1.0 / 3);  // fraction 1: exactly on the goal
  expectVec(cam->transform().position(), {4, 6, 18});

  engine->clock.setTimeScale(0);
  player->transform().setPosition({-8, 0, 40});
  frames(1, 0.1);
  expectVec(cam->transform().position(), {4, 6, 18});  // no time, no move ...
  expectLooksAtPlayer();                               // ... but still turns
}

TEST_F(FollowCameraTest, SmoothFollowWithoutPlayerStaysPut) {
  player->tag = "Untagged";
  cam->addComponent<game::newsmoothfollow>().relCameraPos = {0, 6, -12};
  cam->transform().setPosition({1, 2, 3});
  cam->setActive(true);
  frames(5, 0.1);
  player->tag = "Player";  // later tags do not re-target it
  frames(5, 0.1);
  expectVec(cam->transform().position(), {1, 2, 3});
}

TEST_F(FollowCameraTest, FollowCameraSettlesOnTheStartMirroredThroughThePlayer) {
  auto& follow = cam->addComponent<game::NewFollowCamera>();
  follow.speed = 2;
  follow.offset = {100, 100, 100};  // replaced on the first frame
  player->transform().setPosition({3, 0, 0});
  cam->transform().setPosition({3, 5, -10});
  cam->setActive(true);
  frames(1);
  expectVec(follow.offset, {0, 5, -10});
  frames(1, 0.02);  // one physics step: 4 % of the way
  expectVec(cam->transform().position(), lerp(Vec3(3, 5, -10), Vec3(3, -5, 10), 0.04f));
  frames(300, 0.02);
  expectVec(cam->transform().position(), {3, -5, 10});
  expectLooksAtPlayer();

  for (int i = 0; i < 400; ++i) {  // the player moves; the relation holds once it stops
    player->transform().translate({0, 0, 0.1f});
    frames(1, 0.02);
  }
  frames(300, 0.02);
  expectVec(cam->transform().position(), player->transform().position() + Vec3(0, -5, 10));
}

TEST_F(FollowCameraTest, FollowCameraAtSpeedZeroOnlyTurns) {
  cam->addComponent<game::NewFollowCamera>().speed = 0;
  cam->transform().setPosition({0, 5, -10});
  cam->setActive(true);
  frames(1);
  player->transform().setPosition({6, 0, 4});
  frames(10, 0.02);
  expectVec(cam->transform().position(), {0, 5, -10});
  expectLooksAtPlayer();
}

TEST_F(FollowCameraTest, OldSmoothCameraHoldsTheWorldSideAndEasesItsHeight) {
  auto& follow = cam->addComponent<game::SmooothCameraold>();
  player->transform().setPosition({3, 0, 7});
  player->transform().setEulerAngles({0, 123, 0});  // heading does not matter
  cam->transform().setPosition({0, 0, 0});
  cam->setActive(true);
  frames(1);
  frames(1, 0.1);  // height: 20 % of the way from 0 to 5
  expectVec(cam->transform().position(), {3, 1, 17});
  expectLooksAtPlayer();
  frames(200, 0.1);
  expectVec(cam->transform().position(), {3, 5, 17});
  expectLooksAtPlayer();
  EXPECT_EQ(follow.distance, 10);

  player->transform().setPosition({-2, 1, 0});
  frames(1, 0.1);
  expectVec(cam->transform().position(), {-2, lerp(5.0f, 6.0f, 0.2f), 10});
}

TEST_F(FollowCameraTest, OldSmoothCameraLeavesTheCameraStillOnceThePlayerIsGone) {
  cam->addComponent<game::SmooothCameraold>();
  player->transform().setPosition({3, 0, 7});
  cam->setActive(true);
  frames(5, 0.1);  // still easing its height
  engine->world.destroy(*player);
  frames(1, 0.1);  // gone at the end of this frame
  Vec3 before = cam->transform().position();
  Quat turned = cam->transform().rotation();
  frames(10, 0.1);
  EXPECT_EQ(cam->transform().position(), before);
  EXPECT_EQ(cam->transform().rotation(), turned);
}

// Switched on at boarding, the car camera stands where its follow holds it behind the boarded
// car, wherever that car is parked; with no car boarded it stays put.
TEST_F(FollowCameraTest, CarCameraStartsBehindTheBoardedCar) {
  struct Case {
    bool boarded;
    Vec3 expected;
  } cases[] = {{true, {5, 6, 8}}, {false, {1, 2, 3}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.boarded);
    cam->setActive(false);
    auto& start = cam->getComponent<game::CarCameraStart>() ? *cam->getComponent<game::CarCameraStart>()
                                                            : cam->addComponent<game::CarCameraStart>();
    start.offset = {0, 6, -12};
    cam->transform().setPosition({1, 2, 3});
    player->tag = c.boarded ? "Player" : "Untagged";
    player->transform().setPosition({5, 0, 20});
    cam->setActive(true);
    expectVec(cam->transform().position(), c.expected);
    if (c.boarded) expectLooksAtPlayer();
  }
}
