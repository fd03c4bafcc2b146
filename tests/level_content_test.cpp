#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "EngineFixture.h"
#include "game/level/CarsActivate.h"
#include "game/level/CharecterDowncollder.h"
#include "game/level/CoinCollection.h"
#include "game/level/CrashDamage.h"
#include "game/level/Failtag.h"
#include "game/level/LevelFinishTag.h"
#include "game/level/MoveObjectStraight.h"
#include "game/level/PlayerHit.h"
#include "game/level/moveobject.h"
#include "game/level/playerHealthbar.h"
#include "game/level/waypathfollow.h"
#include "game/levelgen/LevelSceneGenerator.h"
#include "game/levelgen/LevelTheme.h"
#include "game/levelgen/RoadLine.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/text/Strings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace zd;

namespace {
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

// The committed scenes are the generator's output: regenerate with `make_level_scenes`.
TEST(LevelContent, CommittedLevelsAreWhatTheGeneratorWrites) {
  for (const game::LevelLayout& layout : game::LevelLayout::all()) {
    std::string committed = slurp(std::filesystem::path(ZDRIVE_CONTENT_DIR) / "scenes" / (layout.name + ".json"));
    ASSERT_FALSE(committed.empty()) << layout.name;
    EXPECT_TRUE(committed == game::LevelSceneGenerator(layout).text())
        << "content/scenes/" << layout.name << ".json is stale: run build/release/make_level_scenes";
  }
}

TEST(LevelContent, TheFiveLevelsHaveDifferentRoadsOfDifferentLengths) {
  auto layouts = game::LevelLayout::all();
  ASSERT_EQ(layouts.size(), 5u);
  std::vector<float> lengths;
  for (size_t i = 0; i < layouts.size(); ++i) {
    EXPECT_EQ(layouts[i].name, "Level" + std::to_string(i + 1));
    lengths.push_back(game::LevelSceneGenerator(layouts[i]).roadLine().length());
    for (size_t j = 0; j < i; ++j) EXPECT_NE(layouts[i].road, layouts[j].road);
  }
  for (size_t i = 1; i < lengths.size(); ++i) EXPECT_GT(lengths[i], lengths[i - 1] + 50) << "a longer road each level";
}

class Level1Content : public EngineFixture {
 protected:
  void SetUp() override {
    makeEngine(ZDRIVE_CONTENT_DIR);
    engine->start("Level1");
    frames(2);
  }
  void TearDown() override {
    game::CarsActivate::instance.reset();
    EngineFixture::TearDown();
  }
  GameObject* at(const std::string& path) { return engine->world.findByPath(path, 1); }
};

TEST_F(Level1Content, GarageZonesAndPricesAreWhereTheRulesExpectThem) {
  for (int car = 1; car <= 5; ++car) {
    GameObject* zone = at("Garage/Zone" + std::to_string(car));
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->tag, "Car" + std::to_string(car));
    ASSERT_TRUE(zone->getComponent<Collider>());
    EXPECT_TRUE(zone->getComponent<Collider>()->isTrigger);
    ASSERT_TRUE(zone->getComponent("Car1Colliders"));
    // Car 2's zone lets every character board; its Car1Colliders speaks last for the first.
    EXPECT_EQ(zone->getComponent("car2colliders") != nullptr, car == 2);
    if (car == 2) {
      EXPECT_EQ(zone->components().back()->className(), "Car1Colliders");
    }
  }
  const char* prices[] = {"10000", "50000", "150000", "500000"};
  for (int car = 2; car <= 5; ++car)
    EXPECT_EQ(at("Canvas/Car" + std::to_string(car) + "cost")->getComponent<Text>()->text, prices[car - 2]);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(at("Walker/Charecter" + std::to_string(c))->tag, "Charecter" + std::to_string(c));
  EXPECT_EQ(engine->world.findAllWithTag("Player").size(), 0u);  // drivable cars wait for boarding
  EXPECT_EQ(at("Canvas/Totalcoins")->getComponent<Text>()->text, "Total:0");
  EXPECT_TRUE(game::CarsActivate::instance.valid());
}

// Each character walks straight into its car's zone: the first into car 1 (always owned), the
// second and third into car 2 (offered to them whether bought or not).
TEST_F(Level1Content, EveryCharacterReachesACarItCanBoard) {
  struct Case {
    int character;
    float walkTo;  // z of the walk's end, on the walker's line
    const char* offered;
  } cases[] = {{1, 44, "Canvas/Selectcar1"}, {2, 35, "Canvas/Selectcar2"}, {3, 35, "Canvas/Selectcar2"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.character);
    SetUp();
    for (int i = 1; i <= 3; ++i) at("Walker/Charecter" + std::to_string(i))->setActive(i == c.character);
    GameObject& walker = *at("Walker");
    while (walker.transform().position().z > c.walkTo) {
      walker.transform().translate({0, 0, -0.05f});
      frames(1);
    }
    frames(3);
    EXPECT_TRUE(at(c.offered)->activeSelf());
    EXPECT_FALSE(at("Canvas/Buy2")->activeSelf());
  }
}

// Every level, loaded and through its first frames: what the game's rules and the autopilot
// expect to find in it.
class EveryLevel : public EngineFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    makeEngine(ZDRIVE_CONTENT_DIR);
    layout = game::LevelLayout::all()[GetParam() - 1];
    engine->start(layout.name);
    frames(2);
  }
  void TearDown() override {
    game::CarsActivate::instance.reset();
    game::CoinCollection::Instance.reset();
    EngineFixture::TearDown();
  }
  GameObject* at(const std::string& path) { return engine->world.findByPath(path, 1); }
  template <class T>
  std::vector<T*> all() {
    std::vector<T*> out;
    for (auto& o : engine->world.objects())
      for (T* c : o->getComponents<T>()) out.push_back(c);
    return out;
  }
  float fromRoad(Vec3 p) { return game::LevelSceneGenerator(layout).roadLine().distanceTo({p.x, p.z}); }

  game::LevelLayout layout;
};

TEST_P(EveryLevel, HasOneCounterAHealthBarTheGarageAndTheSharedOverlays) {
  auto counters = all<game::CoinCollection>();
  ASSERT_EQ(counters.size(), 1u);
  EXPECT_EQ(game::CoinCollection::Instance.get(), counters[0]);
  EXPECT_EQ(at("Canvas/CoinCounter")->getComponent<Text>()->text, "0");
  auto bars = all<game::playerHealthbar>();
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_FLOAT_EQ(bars[0]->HealthBar->fillAmount, 1);
  EXPECT_EQ(bars[0]->HealthBar->fillMethod, "horizontal");

  // The garage, at the path the shared popups call it by.
  GameObject* garage = at(game::LevelSceneGenerator::kGaragePath);
  ASSERT_TRUE(garage && garage->getComponent<game::CarsActivate>());
  EXPECT_EQ(game::CarsActivate::instance.raw(), garage->getComponent<game::CarsActivate>());
  EXPECT_EQ(garage->getComponent<game::CarsActivate>()->PlusPopup.raw(), at("TopUpPopup"));
  for (const char* shared : {"TopUpPopup", "PlusButton", "PauseOverlay", "HelpOverlay"}) EXPECT_TRUE(at(shared)) << shared;
  EXPECT_FALSE(at("TopUpPopup")->activeSelf());

  for (int car = 1; car <= 5; ++car) {
    GameObject* c = at("Playcar" + std::to_string(car));
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->getComponent<game::CrashDamage>());
    auto* respawn = c->getComponent<game::CharecterDowncollder>();
    ASSERT_TRUE(respawn);
    EXPECT_EQ(respawn->spawnpoint.raw(), at("RespawnPoint"));
  }
  EXPECT_EQ(at("FallCatcher")->tag, "Cube");
  EXPECT_LT(at("FallCatcher")->transform().position().y, -10);
}

TEST_P(EveryLevel, ZombiesStandOnTheRoadAndSomeWalkPathsAcrossIt) {
  auto hits = all<game::PlayerHit>();
  ASSERT_GE(hits.size(), 15u);
  int walkers = 0, straight = 0, onRoad = 0;
  for (game::PlayerHit* z : hits) {
    GameObject& o = z->gameObject();
    auto* trigger = o.getComponent<Collider>();
    ASSERT_TRUE(trigger && trigger->isTrigger) << o.path();
    EXPECT_EQ(z->Charanim->getComponent<AnimationPlayer>()->clips, (std::vector<std::string>{"Idle", "Walking", "Death"}));
    EXPECT_EQ(z->Blood.raw(), at("BloodTemplate"));
    EXPECT_EQ(z->Zombieshit, "hit");
    if (auto* follow = o.getComponent<game::moveobject>()) {
      ++walkers;
      EXPECT_GE(follow->pathtofollow->pathobjs.size(), 2u);
      EXPECT_GT(follow->speed, 0);
    }
    if (auto* mover = o.getComponent<game::MoveObject>()) {
      ++straight;
      EXPECT_TRUE(mover->target.valid());
    }
    onRoad += fromRoad(o.transform().position()) < layout.roadWidth * 0.5f;
  }
  EXPECT_FALSE(at("BloodTemplate")->activeSelf());
  // The walkers are on their way.
  std::vector<std::pair<GameObject*, Vec3>> moving;
  for (game::PlayerHit* z : hits)
    if (z->gameObject().getComponent<game::moveobject>() || z->gameObject().getComponent<game::MoveObject>())
      moving.emplace_back(&z->gameObject(), z->transform().position());
  frames(60);
  for (auto& [o, was] : moving) EXPECT_GT(glm::distance(o->transform().position(), was), 0.5f) << o->path();
  EXPECT_GE(walkers, 1);
  EXPECT_GE(straight, 1);
  EXPECT_GE(onRoad, int(hits.size()) - walkers - straight);
}

// Nothing solid stands on the road, so a car that keeps to it meets only zombies and the
// finish; the fail zones lie well off it.
TEST_P(EveryLevel, TheRoadIsClearToTheFinishAndTheFailZonesLieBesideIt) {
  for (Collider* c : all<Collider>()) {
    GameObject& o = c->gameObject();
    const std::string path = o.path();
    bool ownOrGround = o.name == "Ground" || path.rfind("Playcar", 0) == 0 || path.rfind("Walker", 0) == 0;
    bool garage = path.rfind("Garage/", 0) == 0;  // beside the road's start, before the route joins it
    if (c->isTrigger || ownOrGround || garage) continue;
    EXPECT_GT(fromRoad(o.transform().position()), layout.roadWidth * 0.5f + 1.5f) << o.path();
  }
  auto fails = all<game::Failtag>();
  ASSERT_EQ(fails.size(), layout.failZones.size());
  for (game::Failtag* f : fails) {
    EXPECT_EQ(f->Levelfail.raw(), at("Levelfail"));
    EXPECT_EQ(f->PauseOverlay.raw(), at("PauseOverlay"));
    EXPECT_GT(fromRoad(f->transform().position()), layout.roadWidth * 0.5f + 10) << f->gameObject().path();
  }
  EXPECT_FALSE(at("Levelfail")->activeSelf());

  GameObject* finish = at("Finish");
  ASSERT_TRUE(finish);
  EXPECT_EQ(finish->tag, "Finish");
  EXPECT_TRUE(finish->getComponent<game::LevelFinishTag>());
  EXPECT_TRUE(finish->getComponent<Collider>()->isTrigger);
  EXPECT_LT(fromRoad(finish->transform().position()), 0.01f);

  // The route starts at car 1 and runs past the finish.
  auto* route = at("RoadPath")->getComponent<game::waypathfollow>();
  ASSERT_GE(route->pathobjs.size(), 10u);
  EXPECT_LT(glm::distance(route->pathobjs.front()->transform().position(), at("Playcar1")->transform().position()), 0.5f);
  float finishAlong = 0, endAlong = 0;
  auto line = game::LevelSceneGenerator(layout).roadLine();
  line.distanceTo({finish->transform().position().x, finish->transform().position().z}, &finishAlong);
  Vec3 end = route->pathobjs.back()->transform().position();
  line.distanceTo({end.x, end.z}, &endAlong);
  EXPECT_GT(endAlong, finishAlong + 20);
}

// Every plane but the ground (the swamps' water) is drawn where its trigger is and stays off
// the road: the plane mesh's own corners, placed by the drawn transform, sampled across.
TEST_P(EveryLevel, NoWaterPlaneIsDrawnOverTheRoad) {
  zd::MeshData plane = zd::MeshFactory::build(zd::MeshKind::Plane);
  Vec3 lo(1e9f), hi(-1e9f);
  for (auto& v : plane.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
  int swamps = 0;
  for (MeshRenderer* m : all<MeshRenderer>()) {
    GameObject& o = m->gameObject();
    if (m->shape != zd::MeshKind::Plane || o.path().rfind("Ground/", 0) == 0) continue;
    Mat4 world = o.transform().localToWorld();
    for (float u = 0; u <= 1; u += 0.125f)
      for (float v = 0; v <= 1; v += 0.125f) {
        Vec3 p = world * Vec4(lo.x + (hi.x - lo.x) * u, 0, lo.z + (hi.z - lo.z) * v, 1);
        ASSERT_GT(fromRoad(p), layout.roadWidth * 0.5f) << o.path() << " at " << u << "," << v;
      }
    // A swamp's water is as large as the trigger that fails the level there, not more.
    if (o.path().rfind("FailZones/", 0) != 0) continue;
    ++swamps;
    if (auto* trigger = o.parent()->getComponent<Collider>()) {
      Vec3 corner = world * Vec4(hi.x, 0, hi.z, 1), centre = world * Vec4(0, 0, 0, 1);
      Vec3 half = glm::inverse(glm::mat3(o.parent()->transform().localToWorld())) * (corner - centre);
      EXPECT_NEAR(std::abs(half.x) * 2, trigger->size.x, 0.01f) << o.path();
      EXPECT_NEAR(std::abs(half.z) * 2, trigger->size.z, 0.01f) << o.path();
    }
  }
  EXPECT_EQ(swamps, int(layout.failZones.size()));
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, 6),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// A corner is rounded into an arc of the radius, turning the right way; the line's length
// is the two straights less the arc's tangents plus the arc.
TEST(RoadLine, RoundsACornerIntoAnArcOfItsRadius) {
  struct Case {
    Vec2 end;
    Vec2 centre;                                                   // of the arc
  } cases[] = {{{100, 100}, {20, 80}}, {{-100, 100}, {-20, 80}}};  // a right turn, a left turn
  for (auto& c : cases) {
    game::RoadLine line({{0, 0}, {0, 100}, c.end}, 20);
    EXPECT_NEAR(line.length(), 80 + 80 + 3.14159265f * 20 / 2, 0.2f);
    int onArc = 0;
    for (Vec2 p : line.points()) {
      if (p.y < 80.01f || std::abs(p.x) > 19.99f) continue;
      ++onArc;
      EXPECT_NEAR(glm::distance(p, c.centre), 20, 1e-3) << p.x << "," << p.y;
    }
    EXPECT_GE(onArc, 10);  // sampled every 5 degrees
    EXPECT_NEAR(line.yawAt(0), 0, 1e-3);
    EXPECT_NEAR(line.yawAt(line.length()), c.end.x > 0 ? 90 : -90, 1e-3);
    EXPECT_NEAR(line.distanceTo({0, 100}), 20 * (std::sqrt(2.0f) - 1), 0.05f) << "the corner is cut";
  }
}

// A theme that is wrong says where: the file and the key.
TEST(LevelTheme, ABadThemeNamesItsFileAndKey) {
  const nlohmann::json good = {
      {"level", "Level1"}, {"title", "T"}, {"hint", "H"}, {"props", {{{"name", "Tree"}, {"parts", {{{"shape", "sphere"}}}}}}}};
  EXPECT_EQ(game::LevelTheme::parse(good, "t.json").props.at(0).parts.at(0).shape, "sphere");
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* message;
  } cases[] = {
      {"/title", "", "t.json.title: expected a non-empty string"},
      {"/sky", {1, 0.5}, "t.json.sky: expected [r, g, b]"},
      {"/fogEnd", 10, "t.json.fogEnd: beyond fogStart"},
      {"/sunDirection", {0, 1, 0}, "t.json.sunDirection: the light must travel downwards"},
      {"/props/0/parts", nlohmann::json::array(), "t.json.props[0].parts: at least one part"},
      {"/props/0/parts/0/scale", {1, -1, 1}, "t.json.props[0].parts[0].scale: every axis above 0"},
      {"/props/0/parts/0/shape", "teapot", "t.json.props[0].parts[0].shape: no mesh shape \"teapot\""},
      {"/props/0/sides", {0}, "t.json.props[0].sides: a list of -1 (left) and 1 (right)"},
      {"/moonRadius", -1, "t.json.moonRadius: 0 (none) to 30 degrees"},
      {"/moonDirection", {0, -0.2, 1}, "t.json.moonDirection: the moon stands above the horizon"},
      {"/medals/gold", {{"coins", 10}, {"seconds", 0}}, "t.json.medals.gold.seconds: above 0"},
      {"/medals/bronze", {{"coins", -1}, {"seconds", 60}}, "t.json.medals.bronze.coins: 0 or more"},
      {"/medals",
       {{"silver", {{"coins", 50}, {"seconds", 40}}}, {"gold", {{"coins", 40}, {"seconds", 30}}}},
       "t.json.medals.gold.seconds: a higher medal asks at least as much"},
      {"/medals",
       {{"silver", {{"coins", 50}, {"seconds", 40}}}, {"gold", {{"coins", 60}, {"seconds", 45}}}},
       "t.json.medals.gold.seconds: a higher medal asks at least as much"},
  };
  for (auto& c : cases) {
    nlohmann::json bad = good;
    bad[nlohmann::json::json_pointer(c.pointer)] = c.value;
    try {
      game::LevelTheme::parse(bad, "t.json");
      ADD_FAILURE() << c.pointer << " accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
  nlohmann::json missing = good;
  missing.erase("hint");
  EXPECT_THROW(game::LevelTheme::parse(missing, "t.json"), std::runtime_error);
}

// Five places: each level's own name, sky and props, from its own theme file.
TEST(LevelTheme, EachLevelIsDressedByItsOwnTheme) {
  std::vector<game::LevelTheme> themes;
  for (const game::LevelLayout& layout : game::LevelLayout::all()) {
    game::LevelSceneGenerator level(layout);
    EXPECT_EQ(level.theme().level, layout.name);
    EXPECT_FALSE(level.theme().props.empty()) << layout.name;
    for (auto& seen : themes) {
      EXPECT_NE(level.theme().title, seen.title);
      EXPECT_NE(level.theme().sky, seen.sky);
      EXPECT_NE(level.theme().props.front().name + level.theme().props.back().name,
                seen.props.front().name + seen.props.back().name);
    }
    themes.push_back(level.theme());
  }
  game::LevelLayout wrong = game::LevelLayout::level1();
  wrong.theme = "farmland";  // dresses Level2
  EXPECT_THROW(game::LevelSceneGenerator{wrong}, std::runtime_error);
}

// The level's name and hint are on the screen as it starts, and gone two seconds later.
TEST_F(Level1Content, ShowsTheLevelsNameForItsFirstTwoSeconds) {
  auto* title = at("LevelIntro/Banner/Title")->getComponent<Text>();
  auto* hint = at("LevelIntro/Banner/Hint")->getComponent<Text>();
  EXPECT_EQ(title->text, zd::Strings::text(game::LevelSceneGenerator(game::LevelLayout::level1()).theme().title));
  EXPECT_FALSE(hint->text.empty());
  EXPECT_TRUE(title->enabled() && hint->enabled());
  EXPECT_FLOAT_EQ(title->color.a, 1);
  Time::setTimeScale(0);  // paused: the pause panel shows alone, and the banner's time stands still
  frames(30);
  EXPECT_FLOAT_EQ(title->color.a, 0);
  EXPECT_FLOAT_EQ(hint->color.a, 0);
  Time::setTimeScale(1);
  frames(1);
  EXPECT_FLOAT_EQ(title->color.a, 1);
  frames(89);  // 1.5 s: fading
  EXPECT_TRUE(title->enabled());
  EXPECT_LT(title->color.a, 1);
  frames(40);
  EXPECT_FALSE(title->enabled() || hint->enabled() || at("LevelIntro/Banner")->getComponent<Image>()->enabled());
}
