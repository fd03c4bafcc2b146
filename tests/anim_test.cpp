#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "EngineFixture.h"
#include "platform/anim/AnimationClip.h"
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

// Where a part must be at the player's time: its rest placement with the clip's offset on
// top, worked out directly from the clip.
void expectPosed(GameObject& part, Vec3 restPosition, Quat restRotation, const std::string& clip, float t) {
  PartOffset off = AnimationClip::find(clip)->sample(part.name, t);
  EXPECT_EQ(part.transform().localPosition(), restPosition + off.shift) << part.name << " " << clip << " at " << t;
  EXPECT_EQ(part.transform().localRotation(), glm::normalize(restRotation * eulerToRotation(off.euler)))
      << part.name << " " << clip << " at " << t;
}

// Figures share the worked-out poses of a clip and time; each keeps its own rest placement,
// figures at other times get their own poses, and a part moved in between is posed again.
TEST_F(AnimationTest, EveryFigurePosedExactlyAsItsClipSaysAtItsOwnTime) {
  struct Case {
    const char* clip;
    int framesBefore;  // the second figure starts this many frames after the first
  };
  const Case cases[] = {{"Walking", 0}, {"Walking", 7}, {"Idle", 0}, {"Idle", 3}, {"Death", 0}, {"Death", 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " +" + std::to_string(c.framesBefore));
    GameObject& other = object("Other");
    GameObject& otherBody = object("Body", &other);
    GameObject& otherLeg = object("LegL", &otherBody);
    GameObject& otherHead = object("Head", &otherBody);
    otherLeg.transform().setLocalPosition({0.2f, 0.7f, 0.1f});
    otherHead.transform().setLocalRotation(angleAxis(30, kUp));
    const Quat headRest = otherHead.transform().localRotation();
    auto& second = other.addComponent<AnimationPlayer>();
    player->play(c.clip);
    frames(c.framesBefore);
    second.play(c.clip);
    for (int f = 0; f < 70; ++f) {
      if (f == 30) legL->transform().setLocalPosition({5, 5, 5});  // someone else moves a part
      frames(1);
      expectPosed(*legL, {-0.14f, 0.9f, 0}, Quat(1, 0, 0, 0), c.clip, player->time());
      expectPosed(*body, Vec3(0), Quat(1, 0, 0, 0), c.clip, player->time());
      expectPosed(otherLeg, {0.2f, 0.7f, 0.1f}, Quat(1, 0, 0, 0), c.clip, second.time());
      expectPosed(otherHead, Vec3(0), headRest, c.clip, second.time());
    }
    engine->world.destroy(other);
    frames(1);
  }
}

TEST_F(AnimationTest, EveryPlayIsInTheTrace) {
  auto file = std::filesystem::temp_directory_path() / ("zdrive_anim_trace-" + std::to_string(getpid()) + ".jsonl");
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
