#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/time/Clock.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweener.h"

using namespace zd;

TEST(Ease, CurvesAtSamplePoints) {
  // The bounce rows are tied together and can be checked by hand: easeInBounce at 0.25 is 1 -
  // easeOutBounce at 0.75 = 1 - 0.97265625 = 0.02734375, and easeInOutBounce at 0.25 is half of
  // easeInBounce at 0.5, 0.234375 / 2 = 0.1171875.
  struct Case {
    EaseType type;
    double q[5];  // at p = 0.1, 0.25, 0.5, 0.75, 0.9
  } cases[] = {
      {EaseType::linear, {0.1, 0.25, 0.5, 0.75, 0.9}},
      {EaseType::easeInOutSine, {0.024471742, 0.146446609, 0.5, 0.853553391, 0.975528258}},
      {EaseType::spring, {0.312876642, 0.663336709, 1.051015802, 0.986345141, 1.004218148}},
      {EaseType::easeInOutBounce, {0.03, 0.1171875, 0.5, 0.8828125, 0.97}},
      {EaseType::easeInBounce, {0.011875, 0.02734375, 0.234375, 0.52734375, 0.924375}},
      {EaseType::easeOutBounce, {0.075625, 0.47265625, 0.765625, 0.97265625, 0.988125}},
      {EaseType::easeInCirc, {0.005012563, 0.031754163, 0.133974596, 0.338562172, 0.564110106}},
  };
  const double p[5] = {0.1, 0.25, 0.5, 0.75, 0.9};
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(Ease::name(c.type)));
    // The tolerance fits the table, whose longer values are rounded to nine decimals.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(Ease::apply(c.type, p[i]), c.q[i], 1e-8) << "p = " << p[i];
    // Both ends are compared exactly, spring and the bounces included: a rounding error left at p
    // = 1 would be scaled up by the distance a motion covers.
    EXPECT_EQ(Ease::apply(c.type, 0.0), 0.0);
    EXPECT_EQ(Ease::apply(c.type, 1.0), 1.0);
    EXPECT_EQ(Ease::apply(c.type, 1.5), 1.0);  // clamped
    EXPECT_EQ(Ease::apply(c.type, -0.5), 0.0);
  }
}

// Samples the curve in steps of 0.001 to find its peak, which the table above misses: its highest
// spring value is about 1.051 at p = 0.5. The band is closed on both sides, so a spring that
// swings too far fails as well as one that is too flat.
TEST(Ease, SpringOvershootsAndSettles) {
  double highest = 0;
  for (int i = 0; i <= 1000; ++i) highest = std::max(highest, Ease::apply(EaseType::spring, i / 1000.0));
  EXPECT_GT(highest, 1.08);
  EXPECT_LT(highest, 1.09);
}

namespace {

// Records the object's x in each frame's update and late hooks, around the Animate phase.
class PhaseProbe : public Component {
 public:
  std::vector<float> seenInUpdate, seenInLate;
  void update() override { seenInUpdate.push_back(transform().localPosition().x); }
  void lateUpdate() override { seenInLate.push_back(transform().localPosition().x); }
};
ZD_REGISTER_COMPONENT(PhaseProbe);

class TweenTest : public EngineFixture {
 protected:
  Tweener& tweener() { return *engine->module<Tweener>(); }
  // Game time, which stands still at time scale 0. The loop below would then never end, so tests
  // count frames with frames() while the game is paused.
  double now() const { return engine->clock.time(); }
  // Runs frames of `dt` until game time reaches t.
  void runUntil(double t, double dt = 1.0 / 60) {
    while (now() < t - 1e-9) engine->runFrame(dt);
  }
};

}  // namespace

TEST_F(TweenTest, EachOperationWithDelayAndLocalFlag) {
  // The object sits at local (10, 20, 30) under a parent at (100, 50, 0); scale (2, 2, 2).
  struct Case {
    const char* name;
    TweenOp op;
    TweenArgs args;
    Vec3 atRequest, duringDelay, halfway, atEnd;
  } cases[] = {
      {"move-from world x",
       TweenOp::moveFrom,
       {.x = -1500, .delay = 0.5f},
       {-1600, 20, 30},
       {-1600, 20, 30},
       {-795, 20, 30},
       {10, 20, 30}},
      {"move-from local x",
       TweenOp::moveFrom,
       {.x = -1500, .delay = 0.5f, .local = true},
       {-1500, 20, 30},
       {-1500, 20, 30},
       {-745, 20, 30},
       {10, 20, 30}},
      {"move-from world y",
       TweenOp::moveFrom,
       {.y = 1500, .delay = 0.5f},
       {10, 1450, 30},
       {10, 1450, 30},
       {10, 735, 30},
       {10, 20, 30}},
      {"move-to world y", TweenOp::moveTo, {.y = 0, .delay = 0.5f}, {10, 20, 30}, {10, 20, 30}, {10, -15, 30}, {10, -50, 30}},
      {"move-to local x, y",
       TweenOp::moveTo,
       {.x = -1, .y = 0, .delay = 0.5f, .local = true},
       {10, 20, 30},
       {10, 20, 30},
       {4.5f, 10, 30},
       {-1, 0, 30}},
      {"scale-from x, y", TweenOp::scaleFrom, {.x = 0, .y = 0, .delay = 0.5f}, {0, 0, 2}, {0, 0, 2}, {1, 1, 2}, {2, 2, 2}},
      {"scale-to x", TweenOp::scaleTo, {.x = 3, .delay = 0.5f}, {2, 2, 2}, {2, 2, 2}, {2.5f, 2, 2}, {3, 2, 2}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeEngine(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures");
    GameObject& parent = object("Parent");
    parent.transform().setLocalPosition({100, 50, 0});
    GameObject& o = object("Thing", &parent);
    o.transform().setLocalPosition({10, 20, 30});
    o.transform().setLocalScale({2, 2, 2});
    bool move = c.op == TweenOp::moveFrom || c.op == TweenOp::moveTo;
    auto value = [&] { return move ? o.transform().localPosition() : o.transform().localScale(); };
    frames(1);
    engine->module<Tweener>()->request(o, c.op, c.args);
    EXPECT_EQ(value(), c.atRequest);
    runUntil(0.45);
    EXPECT_EQ(value(), c.duringDelay);
    runUntil(1.0);
    Vec3 v = value();
    EXPECT_NEAR(v.x, c.halfway.x, 1e-3f);
    EXPECT_NEAR(v.y, c.halfway.y, 1e-3f);
    EXPECT_NEAR(v.z, c.halfway.z, 1e-3f);
    runUntil(1.5);
    EXPECT_EQ(value(), c.atEnd);  // exactly
    EXPECT_TRUE(engine->module<Tweener>()->motions().empty());
  }
}

TEST_F(TweenTest, DefaultDurationIsOneSecond) {
  GameObject& o = object("Thing");
  frames(1);
  Tween::moveTo(o, {.x = 4});
  runUntil(0.5);
  EXPECT_NEAR(o.transform().localPosition().x, 2, 1e-4f);
  runUntil(1.0);
  EXPECT_EQ(o.transform().localPosition().x, 4);
}

TEST_F(TweenTest, MoveToEndsExactlyOnItsValueAtAnyFrameRate) {
  for (double dt : {1.0 / 60, 1.0 / 37, 1.0 / 144, 0.1}) {
    SCOPED_TRACE(dt);
    makeEngine(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures");
    GameObject& strip = object("Bikes");
    frames(1, dt);
    for (float goal : {-1.0f, -2.0f, -1.0f, 0.0f}) {
      Tween::moveTo(strip, {.x = goal, .time = 0.5f, .delay = 0.1f, .local = true});
      // 0.6 is the delay plus the duration. At 1/37 s a frame that is 22.2 frames, so the last
      // frame oversteps the end and the position must still be the goal itself. Each goal starts
      // from where the one before ended.
      runUntil(now() + 0.6, dt);
      EXPECT_EQ(strip.transform().localPosition().x, goal);
    }
  }
}

TEST_F(TweenTest, SpringEndsOnTheRestingPlaceAfterOvershooting) {
  GameObject& o = object("Title");
  o.transform().setLocalPosition({0, 280, 0});
  frames(1);
  Tween::moveFrom(o, {.x = -1500, .ease = EaseType::spring});
  float furthest = -1500;
  while (now() < 1.0 - 1e-9) {
    frames(1);
    furthest = std::max(furthest, o.transform().localPosition().x);
  }
  // The spring peaks between 1.08 and 1.09, so over 1500 units it passes the resting x of 0 by at
  // least 120; 100 leaves room for frames that fall beside the peak.
  EXPECT_GT(furthest, 100);  // passed the resting place on the way
  EXPECT_EQ(o.transform().localPosition(), Vec3(0, 280, 0));
}

TEST_F(TweenTest, TimeScaleZeroFreezesDelaysAndMotions) {
  GameObject& waiting = object("Waiting");
  GameObject& moving = object("Moving");
  frames(1);
  Tween::moveTo(waiting, {.x = 10, .delay = 0.5f});
  Tween::moveTo(moving, {.x = 10});
  runUntil(0.25);
  Time::setTimeScale(0);
  float movingX = moving.transform().localPosition().x;
  // Two seconds of frames at 60 a second, longer than either motion would need if it ran on real
  // time.
  frames(120);
  EXPECT_EQ(waiting.transform().localPosition().x, 0);
  EXPECT_EQ(moving.transform().localPosition().x, movingX);
  Time::setTimeScale(1);
  runUntil(0.75);
  // Only game time counts: at 0.75 the delayed motion has run for 0.25 s and the other for 0.75 s,
  // and with the default easing that is 2.5 and 7.5 of 10.
  EXPECT_NEAR(waiting.transform().localPosition().x, 2.5f, 1e-3f);
  EXPECT_NEAR(moving.transform().localPosition().x, 7.5f, 1e-3f);
  runUntil(1.5);
  EXPECT_EQ(waiting.transform().localPosition().x, 10);
  EXPECT_EQ(moving.transform().localPosition().x, 10);
}

// An unscaled motion (a popup over a paused game) plays on real time through a pause and ends on
// time; a scaled one requested in the same frame still waits for the game.
TEST_F(TweenTest, AnUnscaledMotionPlaysThroughAPauseAndAScaledOneStillWaits) {
  GameObject& popup = object("Popup");
  GameObject& scaled = object("Scaled");
  frames(1);
  Time::setTimeScale(0);
  Tween::scaleFrom(popup, {.x = 0, .y = 0, .delay = 0.02f, .ease = EaseType::spring, .unscaled = true});
  Tween::scaleFrom(scaled, {.x = 0, .y = 0, .delay = 0.02f, .ease = EaseType::spring});
  // The start value is applied at the request even though the game is paused; z was not given and
  // stays 1.
  EXPECT_EQ(popup.transform().localScale(), Vec3(0, 0, 1));
  frames(31);  // half way, at 60 frames a second
  const float half = popup.transform().localScale().x;
  EXPECT_GT(half, 0.5f);
  EXPECT_EQ(popup.transform().localScale().x, popup.transform().localScale().y);
  frames(32);  // 1.02 s since the request
  EXPECT_EQ(popup.transform().localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(scaled.transform().localScale(), Vec3(0, 0, 1));
  // The unscaled motion is finished and gone, and the scaled one is still listed, waiting out its
  // delay.
  EXPECT_EQ(tweener().motions().size(), 1u);
  Time::setTimeScale(1);
  // 62 frames are about 1.03 s, just over the delay and duration of 1.02 s.
  frames(62);
  EXPECT_EQ(scaled.transform().localScale(), Vec3(1, 1, 1));
}

TEST_F(TweenTest, MotionStopsWhenItsObjectIsDestroyed) {
  GameObject& doomed = object("Doomed");
  GameObject& other = object("Other");
  frames(1);
  Tween::moveTo(doomed, {.x = 10});
  Tween::scaleTo(other, {.x = 3});
  runUntil(0.5);
  engine->world.destroy(doomed);  // gone at the end of the next frame
  frames(2);
  // Destroying the object drops its motion and leaves the other one running, which still ends on
  // time.
  ASSERT_EQ(tweener().motions().size(), 1u);
  EXPECT_EQ(tweener().motions()[0].target, &other);
  runUntil(1.0);
  EXPECT_EQ(other.transform().localScale().x, 3);
}

TEST_F(TweenTest, MotionThatBeginsReplacesARunningOneOfTheSameKind) {
  GameObject& o = object("Thing");
  frames(1);
  Tween::moveTo(o, {.x = 10, .time = 2});
  Tween::scaleTo(o, {.x = 5, .time = 2});
  Tween::moveTo(o, {.y = 4, .delay = 0.5f});  // takes over the move, not the scale
  runUntil(0.5);
  // The delayed move takes over when it begins, not when it is requested, so x travels until 0.5
  // and then stays there, since the new move gives only y. Had the first move survived, x would be
  // 10 at 2.0.
  float xWhenReplaced = o.transform().localPosition().x;
  runUntil(2.0);
  EXPECT_EQ(o.transform().localPosition(), Vec3(xWhenReplaced, 4, 0));
  EXPECT_EQ(o.transform().localScale().x, 5);
}

TEST_F(TweenTest, ARequestRepeatedBeforeItBeginsStillEndsOnItsValue) {
  GameObject& strip = object("Bikes");
  frames(1);
  Tween::moveTo(strip, {.x = -1, .time = 0.5f, .delay = 0.1f, .local = true});
  runUntil(0.05);
  Tween::moveTo(strip, {.x = -1, .time = 0.5f, .delay = 0.1f, .local = true});
  // The first request alone would have ended at 0.1 + 0.5 = 0.6. The second, made at 0.05, begins
  // at 0.15 and ends at 0.65, so this moment lies between the two ends.
  runUntil(0.62);
  EXPECT_NE(strip.transform().localPosition().x, -1);  // the second one began later and is still on its way
  runUntil(0.65);
  EXPECT_EQ(strip.transform().localPosition().x, -1);
}

TEST_F(TweenTest, RunsBetweenTheFrameHooksAndTheLateHooks) {
  GameObject& o = object("Thing");
  auto& probe = o.addComponent<PhaseProbe>();
  frames(1);
  // With no duration the motion completes within the next frame, so the change falls between two
  // hooks of the same frame.
  Tween::moveTo(o, {.x = 6, .time = 0});
  frames(2);
  // Index 0 is the frame before the request, and index 1 the frame in which the motion runs:
  // update still sees 0 and lateUpdate already sees 6.
  ASSERT_EQ(probe.seenInUpdate.size(), 3u);
  EXPECT_EQ(probe.seenInUpdate[1], 0);
  EXPECT_EQ(probe.seenInLate[1], 6);
}
