#include <gtest/gtest.h>

#include "TracedFixture.h"
#include "game/level/CarSounds.h"
#include "game/level/PlayerEnterSound.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Collision.h"
#include "platform/physics/Rigidbody.h"

using namespace zd;

// A body without gravity, moved by setting its velocity, carrying the car's sounds.
class CarSoundsTest : public TracedFixture {
 protected:
  void SetUp() override {
    TracedFixture::SetUp();
    car = &solid("Car", {0, 50, 0}, Collider::Shape::Box, {1.8f, 0.8f, 4.2f}, false, Rigidbody::Type::Dynamic);
    car->getComponent<Rigidbody>()->useGravity = false;
    sounds = &car->addComponent<game::CarSounds>();
  }
  void drive(Vec3 velocity, int n = 3) {
    for (int i = 0; i < n; ++i) {
      car->getComponent<Rigidbody>()->setVelocity(velocity);
      steps(1);
    }
  }
  std::vector<std::string> plays() const {
    std::vector<std::string> out;
    for (auto& e : trace("sound_play")) out.push_back(e["clip"].get<std::string>() + (e.contains("loop") ? " loop" : ""));
    return out;
  }
  GameObject* car;
  game::CarSounds* sounds;
};

// One engine loop, started once, whose pitch follows the forward speed from idle to top speed and
// no further; reversing revs it as much as going forward. The squeal loops while the car slides.
TEST_F(CarSoundsTest, TheEnginePitchFollowsTheSpeedAndTheTyresSquealOnASlide) {
  LoopHandle engineLoop = kNoLoop;
  RecordingAudioDevice device(ZDRIVE_AUDIO_DIR, {[&](const SoundPlay& p) {
                                                   if (p.clip == "engine") engineLoop = 0;
                                                 },
                                                 {}});
  AudioDevice* before = Audio::device();
  Audio::useDevice(&device);
  struct Case {
    float speed, pitch;
  } cases[] = {
      {0, 1}, {7.5f, 1.25f}, {15, 1.5f}, {-15, 1.5f}, {30, 2}, {45, 2}, {3, 1.1f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.speed);
    drive({0, 0, c.speed});
    ASSERT_NE(engineLoop, kNoLoop);
    EXPECT_NEAR(car->getComponent<AudioSource>()->pitch, c.pitch, 0.02f);
    EXPECT_NEAR(device.loopRate(engineLoop), c.pitch, 0.02f);  // what the speakers are told
  }
  Audio::useDevice(before);
  EXPECT_EQ(plays(), (std::vector<std::string>{"engine loop"}));
  drive({8, 0, 20});     // sliding
  drive({9, 0, 20});     // still sliding: the same squeal
  drive({0.5f, 0, 20});  // gripping again
  drive({8, 0, 20});
  auto all = plays();
  EXPECT_EQ(std::count(all.begin(), all.end(), "skid loop"), 2);
}

// A crash is as loud as the hit is hard, from a floor at the softest to full at the hardest;
// a soft touch or a landing from above is no crash.
TEST_F(CarSoundsTest, ACrashIsAsLoudAsTheImpact) {
  struct Case {
    Vec3 relativeVelocity;
    float volume;  // 0: no crash sound
  } cases[] = {{{0, 0, 2}, 0}, {{0, -9, 0}, 0}, {{0, 0, 3}, 0.35f}, {{9.5f, 0, 0}, 0.675f}, {{0, 0, 30}, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.relativeVelocity.x + c.relativeVelocity.y + c.relativeVelocity.z);
    size_t before = trace("sound_play").size();
    Collision hit;
    hit.relativeVelocity = c.relativeVelocity;
    sounds->onCollisionEnter(hit);
    auto after = trace("sound_play");
    if (c.volume == 0) {
      EXPECT_EQ(after.size(), before);
      continue;
    }
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back()["clip"], "crash");
    EXPECT_NEAR(after.back()["volume"].get<double>(), c.volume, 1e-3);
  }
}

TEST_F(CarSoundsTest, TheFinishAndTheSwampsPlayTheirClipOnceForTheCar) {
  GameObject& finish = object("Finish");
  auto& sound = finish.addComponent<game::PlayerEnterSound>();
  sound.clip = "fanfare";
  GameObject& walker = object("Walker");
  car->tag = "Player";
  sound.onTriggerEnter(walker);
  sound.onTriggerEnter(*car);
  sound.onTriggerEnter(*car);
  EXPECT_EQ(plays(), (std::vector<std::string>{"fanfare"}));
}

// Strikes in one frame sound as one voice of the hit, not a louder stack; each is still traced.
TEST_F(CarSoundsTest, AClipSoundsOnceAFrameHoweverOftenItIsPlayed) {
  std::vector<std::string> voices;
  RecordingAudioDevice device(ZDRIVE_AUDIO_DIR, {[&](const SoundPlay& p) {
                                                   if (!p.looping) voices.push_back(p.clip);
                                                 },
                                                 {}});
  AudioDevice* before = Audio::device();
  Audio::useDevice(&device);
  frames(2);
  Audio::playOneShot("hit", 15.5f);
  Audio::playOneShot("hit", 15.5f);
  Audio::playOneShot("coin", 1);
  frames(1);
  Audio::playOneShot("hit", 15.5f);
  Audio::useDevice(before);
  EXPECT_EQ(voices, (std::vector<std::string>{"hit", "coin", "hit"}));
  auto traced = plays();
  EXPECT_EQ(std::count(traced.begin(), traced.end(), "hit"), 3);
}
