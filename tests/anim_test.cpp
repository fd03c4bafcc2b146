#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixture.h"
#include "platform/anim/AnimationPlayer.h"

using namespace zd;

// A figure with the parts the clips move.
class AnimationTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    figure = &object("Zombie");
    body = &object("Body", figure);
    legL = &object("LegL", body);
    armR = &object("ArmR", body);
    legL->transform().setLocalPosition({-0.14f, 0.9f, 0});
    player = &figure->addComponent<AnimationPlayer>();
    frames(1);
  }
  float pitch(GameObject* o) { return deltaAngle(0, o->transform().localEulerAngles().x); }

  GameObject *figure, *body, *legL, *armR;
  AnimationPlayer* player;
};

TEST_F(AnimationTest, WalkingSwingsTheLimbsAndIdleBringsThemBack) {
  player->play("Walking");
  frames(12);  // a quarter of the 0.8 s cycle: legs at full swing
  EXPECT_NEAR(pitch(legL), 30, 1.5f);
  EXPECT_NEAR(pitch(armR), 25, 1.5f);
  frames(24);  // half a cycle on: the other way
  EXPECT_NEAR(pitch(legL), -30, 1.5f);
  player->play("Idle");
  frames(1);
  EXPECT_NEAR(pitch(legL), 0, 1e-3f);
  EXPECT_EQ(legL->transform().localPosition(), Vec3(-0.14f, 0.9f, 0));  // rest placement kept
}

TEST_F(AnimationTest, PlayingTheSameClipGoesOnAndAnotherStartsOver) {
  player->play("Walking");
  frames(10);
  float t = player->time();
  player->play("Walking");
  EXPECT_EQ(player->time(), t);
  player->play("Death");
  EXPECT_EQ(player->time(), 0);
  EXPECT_TRUE(player->isPlaying("Death"));
}

TEST_F(AnimationTest, DeathFallsOverAndStaysDown) {
  player->play("Death");
  frames(120);
  EXPECT_NEAR(pitch(body), -90, 1e-2f);
  EXPECT_NEAR(body->transform().up().y, 0, 1e-3f);
}

TEST_F(AnimationTest, ClipsStandStillAtTimeScaleZero) {
  player->play("Walking");
  frames(5);
  float before = pitch(legL);
  engine->clock.setTimeScale(0);
  frames(20);
  EXPECT_EQ(pitch(legL), before);
}

TEST_F(AnimationTest, UnknownOrMissingClipChangesNothing) {
  player->play("Idle");
  player->play("Dance");
  EXPECT_EQ(player->current(), "Idle");
  player->clips = {"Idle"};  // a figure without a walk
  player->play("Walking");
  EXPECT_EQ(player->current(), "Idle");
}

TEST_F(AnimationTest, EveryPlayIsInTheTrace) {
  auto file = std::filesystem::temp_directory_path() / "zdrive_anim_trace.jsonl";
  ASSERT_TRUE(engine->trace.open(file.string()));
  player->play("Walking");
  player->play("Walking");
  player->play("Death");
  engine.reset();
  std::ifstream in(file);
  std::vector<std::string> clips;
  for (std::string line; std::getline(in, line);) {
    auto e = nlohmann::json::parse(line);
    if (e["event"] == "anim_play") {
      EXPECT_EQ(e["object"], "Zombie");
      clips.push_back(e["clip"]);
    }
  }
  EXPECT_EQ(clips, (std::vector<std::string>{"Walking", "Walking", "Death"}));
  std::filesystem::remove(file);
}
