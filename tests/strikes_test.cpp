#include <gtest/gtest.h>

#include "TracedFixture.h"
#include "game/cameras/newsmoothfollow.h"
#include "game/level/CoinCollection.h"
#include "game/level/Destroymenuplayer.h"
#include "game/level/Failtag.h"
#include "game/level/PlayerHit.h"
#include "game/level/StrikeEffect.h"
#include "game/level/destzombie.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Store.h"
#include "platform/time/Clock.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace zd;
using game::CoinCollection;
using game::PlayerHit;

// A zombie with its animated model and a blood template, a counter with its label, and the
// objects that may run into the zombie.
class StrikeTest : public TracedFixture {
 protected:
  // Table-driven tests call this again for each case, so everything a case changes has to be
  // rebuilt or reset here, including the log, the static counter instance and the stored total.
  void SetUp() override {
    TracedFixture::SetUp();
    log.clear();
    CoinCollection::Instance.reset();
    engine->world.beginBatch();
    zombie = &object("Zombie");
    zombie->transform().setPosition({5, 0, 3});
    // The turn is deliberate: with an unrotated zombie, blood that wrongly inherited its rotation
    // would look the same as blood placed unturned.
    zombie->transform().setRotation(angleAxis(90, kUp));
    hit = &zombie->addComponent<PlayerHit>();
    GameObject& model = object("Model", zombie);
    model.addComponent<AnimationPlayer>();
    hit->Charanim = &model;
    GameObject& blood = object("Blood");
    object("Splash", &blood);
    blood.setActive(false);
    hit->Blood = &blood;
    hit->Zombieshit = "hit";
    car = &object("Car");
    car->tag = "Player";
    walker = &object("Walker");
    walker->tag = "Charecter1";
    counterObject = &object("Counter");
    label = &counterObject->addComponent<Text>();
    engine->world.endBatch();
    // A non-zero starting total tells adding from overwriting: one strike must leave 510, not 10.
    Store::setInt("TotalCoins", 500);
  }
  void TearDown() override {
    CoinCollection::Instance.reset();
    TracedFixture::TearDown();
  }
  // Kept out of SetUp so that a case can run with no counter registered. Run a frame afterwards,
  // because the count starts from zero only then.
  void registerCounter() {
    counter = &counterObject->addComponent<CoinCollection>();
    counter->CountText = label;
    counter->Count = 70;  // an editor value, overwritten on the first frame
  }
  // Looks only at direct children of the zombie, so a copy placed elsewhere in the scene would not
  // be counted.
  std::vector<GameObject*> bloodCopies() const {
    std::vector<GameObject*> out;
    for (GameObject* c : zombie->children())
      if (c->name == "Blood(Clone)") out.push_back(c);
    return out;
  }

  GameObject *zombie, *car, *walker, *counterObject;
  PlayerHit* hit;
  Text* label;
  CoinCollection* counter = nullptr;
};

TEST_F(StrikeTest, TheFirstEntryOfThePlayerStrikesOnceAndRemovesTheZombieTwoSecondsLater) {
  struct Case {
    const char* name;
    std::vector<const char*> entries;  // one a quarter second apart: "car" or "walker"
    bool counter;
    int strikes;       // "Player Enter" lines, death plays, blood copies, audio sources, hit sounds
    int coins;         // to the counter and to the stored total each
    bool removedAt2s;  // two seconds after the first entry
  } cases[] = {
      {"first contact", {"car"}, true, 1, 10, true},
      {"repeated contacts", {"car", "car", "car"}, true, 1, 10, true},
      {"another object", {"walker", "walker"}, true, 0, 0, false},
      {"no counter registered", {"car", "car"}, false, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.counter) registerCounter();
    frames(1);
    if (c.counter) {
      EXPECT_EQ(label->text, "0");
    }
    // Taken before the first entry, because removal is timed from that entry and not from later
    // ones.
    double first = engine->clock.time();
    for (const char* who : c.entries) {
      hit->onTriggerEnter(std::string(who) == "car" ? *car : *walker);
      // At 60 frames a second, 15 frames make the quarter second between entries.
      frames(15);
    }
    int plays = 0;
    // Other clips may be played too, so only plays of "Death" add one.
    for (auto& e : trace("anim_play")) plays += e["clip"] == "Death";
    EXPECT_EQ(std::count(log.begin(), log.end(), "Player Enter"), c.strikes);
    EXPECT_EQ(plays, c.strikes);
    EXPECT_EQ(bloodCopies().size(), size_t(c.strikes));
    EXPECT_EQ(zombie->getComponents<AudioSource>().size(), size_t(c.strikes));
    auto sounds = trace("sound_play");
    ASSERT_EQ(sounds.size(), size_t(c.strikes));
    for (auto& s : sounds) {
      EXPECT_EQ(s["clip"], "hit");
      EXPECT_FLOAT_EQ(s["volume"].get<float>(), 15.5f);
    }
    // The same ten coins go to two places: with a counter, one strike takes the stored total from
    // 500 to 510 and the count from 0 to 10. Without a counter neither changes.
    EXPECT_EQ(Store::getInt("TotalCoins"), 500 + c.coins);
    // A missing counter is reported once, as a missing reference is.
    EXPECT_EQ(trace("missing_reference").size(), size_t(c.counter || c.strikes == 0 ? 0 : 1));
    if (c.counter) {
      EXPECT_EQ(counter->Count, c.coins);
      EXPECT_EQ(label->text, std::to_string(c.coins));
    }
    Ref<GameObject> alive(zombie);  // the object is freed once it is removed
    // The small tolerance keeps rounding in the summed frame times from adding one more pass. With
    // three entries, 0.75 s has already gone by here. A repeat that restarted the delay at 0.5 s
    // would put removal at 2.5 s and fail the check after the loop.
    while (engine->clock.time() < first + 2 - 1e-6) {
      EXPECT_TRUE(alive.valid()) << engine->clock.time() - first;
      frames(1);
    }
    frames(1);
    EXPECT_EQ(!alive.valid(), c.removedAt2s);
    // Two more seconds show that a zombie which was not struck is not merely removed late.
    frames(120);
    EXPECT_EQ(!alive.valid(), c.removedAt2s);
  }
}

TEST_F(StrikeTest, TheBloodSitsOnTheZombieUnturnedAtTheStrikeAndThenMovesWithIt) {
  registerCounter();
  frames(1);
  hit->onTriggerEnter(*car);
  ASSERT_EQ(bloodCopies().size(), 1u);
  GameObject& blood = *bloodCopies()[0];
  EXPECT_TRUE(blood.activeSelf());
  EXPECT_FALSE(hit->Blood->activeSelf()) << "the template stays hidden";
  EXPECT_NEAR(glm::distance(blood.transform().localPosition(), Vec3(0, 1.75f, 0)), 0, 1e-5);
  EXPECT_NEAR(glm::distance(blood.transform().position(), Vec3(5, 1.75f, 3)), 0, 1e-5);
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared with 1.
  EXPECT_GT(std::abs(glm::dot(blood.transform().rotation(), Quat(1, 0, 0, 0))), 1 - 1e-5);
  zombie->transform().setPosition({0, 0, 0});
  zombie->transform().setRotation(angleAxis(-90, kUp));
  EXPECT_NEAR(glm::distance(blood.transform().position(), Vec3(0, 1.75f, 0)), 0, 1e-5);
  // The blood had no world rotation while the zombie stood at 90 degrees, so its local turn is
  // -90. With the zombie at -90 the two add up to -180.
  EXPECT_GT(std::abs(glm::dot(blood.transform().rotation(), angleAxis(-180, kUp))), 1 - 1e-5);
}

// The counter outlives its scene: the result screen reads it after the level is gone.
TEST_F(StrikeTest, TheCounterStaysReadableAfterItsObjectIsDestroyed) {
  registerCounter();
  frames(1);
  hit->onTriggerEnter(*car);
  engine->world.destroy(*counterObject);
  frames(1);
  // Reads through the plain pointer after the object is gone, so the component itself has to
  // outlive its object.
  ASSERT_TRUE(counter->isDestroyed());
  ASSERT_TRUE(CoinCollection::Instance);
  EXPECT_EQ(CoinCollection::Instance->Count, 10);
}

TEST_F(StrikeTest, ThePlayerTriggersTheZombieThroughThePhysicsWorld) {
  registerCounter();
  GameObject& volume = solid("Volume", {0, 1, 20}, Collider::Shape::Box, {1.4f, 2, 1.4f}, true);
  auto& strike = volume.addComponent<PlayerHit>();
  strike.Charanim = zombie->findChild("Model");
  strike.Blood = hit->Blood;
  GameObject& runner = solid("Runner", {0, 1, 14}, Collider::Shape::Box, {1.8f, 0.8f, 4.2f}, false, Rigidbody::Type::Dynamic);
  runner.tag = "Player";
  steps(1);
  runner.getComponent<Rigidbody>()->setVelocity({0, 0, 20});
  steps(40);  // through the volume and out the other side, falling less than a metre on the way
  EXPECT_EQ(std::count(log.begin(), log.end(), "Player Enter"), 1);
  EXPECT_EQ(counter->Count, 10);
  Ref<GameObject> alive(&volume);
  steps(80);
  EXPECT_FALSE(alive.valid());
}

// Needs none of the strike scene: its tests build their own objects and hand Collision values
// straight to the handlers.
class ZombieContactTest : public PhysicsFixture {};

TEST_F(ZombieContactTest, DestzombieGoesOnlyWhenItCollidesWithAnEnemy) {
  for (const char* tag : {"Enemy", "Player", "Untagged"}) {
    SCOPED_TRACE(tag);
    SetUp();
    GameObject& self = object("Self");
    self.addComponent<game::destzombie>();
    GameObject& other = object("Other");
    other.tag = tag;
    Collision c;
    c.gameObject = &other;
    self.getComponent<game::destzombie>()->onCollisionEnter(c);
    Ref<GameObject> alive(&self);
    EXPECT_TRUE(alive.valid()) << "removed at the end of the frame, not at once";
    frames(1);
    EXPECT_EQ(!alive.valid(), std::string(tag) == "Enemy");
  }
}

TEST_F(ZombieContactTest, DestroymenuplayerFreezesTheCameraAndEndsTheLevelOnThePlayersFirstCollision) {
  GameObject& player = object("Car");
  player.tag = "Player";
  player.transform().setPosition({0, 0, 0});
  GameObject& camera = object("CarCamera");
  camera.transform().setPosition({0, 6, -12});
  auto& follow = camera.addComponent<game::newsmoothfollow>();
  follow.relCameraPos = {0, 6, -12};
  // The wreck stands in a fail zone: hitting it ends the level at once.
  GameObject& panel = object("Levelfail");
  GameObject& zone = object("FailZone");
  auto& fail = zone.addComponent<game::Failtag>();
  fail.Levelfail = &panel;
  GameObject& wreck = object("Wreck", &zone);
  auto& freeze = wreck.addComponent<game::Destroymenuplayer>();
  freeze.car = &camera;
  freeze.failtag = &fail;
  GameObject& stranger = object("Stranger");
  frames(2);
  Collision byStranger{&stranger, {}, 0}, byPlayer{&player, {}, 0};
  freeze.onCollisionEnter(byStranger);
  EXPECT_TRUE(follow.enabled());
  EXPECT_FALSE(panel.activeSelf());
  player.transform().setPosition({0, 0, 10});
  frames(1);
  Vec3 following = camera.transform().position();
  EXPECT_GT(following.z, -12);
  freeze.onCollisionEnter(byPlayer);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);
  Time::setTimeScale(1);  // to watch the camera stay
  freeze.onCollisionEnter(byPlayer);
  EXPECT_FALSE(follow.enabled());
  player.transform().setPosition({0, 0, 40});
  frames(30);
  EXPECT_EQ(camera.transform().position(), following);
}

// The look of a strike, played by the blood copy: the figure flies on along the car's way and
// comes down on the road, a splat stays where it was hit, a "+10" shows and goes; the coins are
// the strike's own, once.
TEST_F(StrikeTest, TheStruckFigureIsKnockedAwayAndASplatAndPlusTenShow) {
  registerCounter();
  GameObject& volume = solid("Volume", {0, 1, 20}, Collider::Shape::Box, {1.4f, 2, 1.4f}, true);
  auto& strike = volume.addComponent<PlayerHit>();
  GameObject& figure = object("Figure", &volume);
  figure.addComponent<AnimationPlayer>();
  strike.Charanim = &figure;
  GameObject& popups = object("Popups");
  popups.addComponent<RectTransform>();
  GameObject& pop = object("Pop", &popups);
  pop.addComponent<RectTransform>();
  auto& popLabel = pop.addComponent<Text>();
  auto& effect = hit->Blood->addComponent<game::StrikeEffect>();
  effect.popup = &popLabel;
  strike.Blood = hit->Blood;
  GameObject& runner = solid("Runner", {0, 1, 14}, Collider::Shape::Box, {1.8f, 0.8f, 4.2f}, false, Rigidbody::Type::Dynamic);
  runner.tag = "Player";
  steps(1);
  runner.getComponent<Rigidbody>()->setVelocity({0, 0, 20});
  auto plusTens = [&] {
    int n = 0;
    for (GameObject* c : popups.children()) n += c->getComponent<Text>()->text == "+10";
    return n;
  };
  float highest = 0;
  for (int i = 0; i < 40; ++i) {
    steps(1);
    highest = std::max(highest, figure.transform().position().y);
  }
  EXPECT_EQ(counter->Count, 10);
  EXPECT_GT(highest, 1.5f) << "thrown up";
  EXPECT_GT(figure.transform().position().z, 20 + 4) << "along the car's way";
  EXPECT_EQ(plusTens(), 1);
  auto sounds = trace("sound_play");
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[1]["clip"], "coin") << "after the strike's own hit";
  EXPECT_TRUE(popLabel.text.empty()) << "the template stays blank";
  GameObject* splat = nullptr;
  for (auto& o : engine->world.objects())
    if (o->name == "Splat") splat = o.get();
  ASSERT_TRUE(splat);
  EXPECT_NEAR(splat->transform().position().z, 20, 0.01f);
  steps(40);  // past the popup's time
  EXPECT_NEAR(figure.transform().position().y, 1, 1e-4) << "down on the road it stood on";
  EXPECT_EQ(plusTens(), 0);
  EXPECT_FALSE(splat->isDestroyed()) << "the splat outlives the zombie";
}
