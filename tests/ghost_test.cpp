// The best run's ghost in a level: it drives the kept run's poses, touches nothing, tells the
// player's splits against it, and the settings switch keeps it out.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "GameFlowFixture.h"
#include "RunGame.h"
#include "game/level/CarsActivate.h"
#include "game/level/CoinCollection.h"
#include "game/level/GhostRace.h"
#include "game/level/waypathfollow.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/replay/RunArchive.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"

using game::GhostRace;
using namespace zd;

namespace {

constexpr float kGhostSpeed = 20;  // m/s along the road

class Ghost : public GameFlowFixture {
 protected:
  void SetUp() override {
    startEngine(ZDRIVE_CONTENT_DIR);  // the real levels, their roads and finishes
    data = freshDir("ghost");
    store = zd::ProgressStore::open(data);  // the kept runs go through a store's file, as the game's do
    archive = std::make_unique<RunArchive>(*store);
    engine->archive = archive.get();
  }
  void TearDown() override {
    GameFlowFixture::TearDown();
    archive.reset();
    store.reset();
    std::filesystem::remove_all(data);
  }

  GhostRace& race() { return *engine->module<GhostRace>(); }
  GameObject* ghostObject() const { return engine->world.find(GhostRace::kObjectName); }

  // The level's road, read from the level itself.
  void readRoad() {
    GameObject* o = engine->world.find("RoadPath");
    ASSERT_NE(o, nullptr);
    road.clear();
    along.clear();
    for (auto& w : o->getComponent<game::waypathfollow>()->pathobjs) {
      road.push_back(w->transform().position());
      along.push_back(along.empty() ? 0 : along.back() + glm::distance(road[road.size() - 2], road.back()));
    }
    ASSERT_GE(road.size(), 2u);
  }
  Vec3 roadAt(float d) const {
    for (size_t i = 1; i < road.size(); ++i)
      if (d <= along[i]) return glm::mix(road[i - 1], road[i], (d - along[i - 1]) / (along[i] - along[i - 1]));
    return road.back();
  }

  // A won run of Level1 whose car drove the whole road at a steady speed, kept as its best.
  PoseTrack keepBestRun() {
    zd::Run run;
    run.level = "Level1";
    run.outcome = zd::Run::Outcome::Win;
    run.coins = 50;
    run.seconds = along.back() / kGhostSpeed;
    for (float t = 0; t <= run.seconds + run.ghost.interval(); t += run.ghost.interval()) {
      const Vec3 at = roadAt(kGhostSpeed * t);
      run.ghost.add({at, Quat{1, 0, 0, 0}});
    }
    archive->keep(run);
    EXPECT_FALSE(store->hasPendingWrites());
    return run.ghost;
  }

  void openSettings() {
    engine->scenes.loadNow("Menu");
    frames(200);
  }
  float runSeconds() const { return float(engine->clock.time() - engine->runs.startedAt()); }

  std::filesystem::path data;
  std::unique_ptr<zd::ProgressStore> store;
  std::unique_ptr<RunArchive> archive;
  std::vector<Vec3> road;
  std::vector<float> along;
};

}  // namespace

TEST_F(Ghost, ALevelWithoutABestRunHasNone) {
  enterLevel();
  frames(30);
  EXPECT_EQ(ghostObject(), nullptr);
  EXPECT_EQ(race().ghost(), nullptr);
}

// The ghost is where the run's track puts it, frame after frame, all along the road (through
// the zombies and over the finish), and nothing in the level hears of it.
TEST_F(Ghost, DrivesTheBestRunsPosesAndTouchesNothing) {
  enterLevel();
  readRoad();
  keepBestRun();
  const PoseTrack track = archive->find("best:Level1")->ghost;  // as kept: quantised
  enterLevel();
  GameObject* ghost = ghostObject();
  ASSERT_NE(ghost, nullptr);
  for (auto& o : engine->world.objects()) {
    bool inGhost = false;
    for (GameObject* p = o.get(); p; p = p->parent()) inGhost |= p == ghost;
    if (!inGhost) continue;
    EXPECT_EQ(o->getComponent<Collider>(), nullptr) << o->name;
    EXPECT_EQ(o->getComponent<Rigidbody>(), nullptr) << o->name;
  }
  const float end = along.back() / kGhostSpeed;
  for (float checkAt : {1.05f, end * 0.3f, end * 0.7f, end + 2}) {
    while (runSeconds() < checkAt) frames(1);
    const float t = runSeconds();
    ASSERT_EQ(ghostObject(), ghost) << "the ghost lasts the whole level";
    const Pose expected = track.at(t);
    EXPECT_EQ(ghost->transform().position(), expected.position) << "at " << t << " s";
    EXPECT_LT(glm::distance(ghost->transform().position(), roadAt(std::min(end, t) * kGhostSpeed)), 0.5f)
        << "between the samples, on the road it drove, at " << t << " s";
  }
  EXPECT_EQ(engine->scenes.activeName(), "Level1") << "the ghost over the finish wins nothing";
  EXPECT_FALSE(engine->scenes.hasPendingLoad());
  ASSERT_TRUE(game::CoinCollection::Instance);
  EXPECT_EQ(game::CoinCollection::Instance->Count, 0) << "nor strikes a zombie";
  for (auto& line : log) EXPECT_NE(line, "Player Enter");
  // Its splits: when the steady ghost passed a quarter, a half and three quarters of the road.
  for (size_t i = 0; i < GhostRace::kSplitFractions.size(); ++i) {
    ASSERT_TRUE(race().ghostSplits()[i]);
    EXPECT_NEAR(*race().ghostSplits()[i], GhostRace::kSplitFractions[i] * end, 0.15f) << "split " << i;
  }
}

// The player's car carried along the road faster than the ghost: each split reads ahead.
TEST_F(Ghost, TheSplitsSayHowFarAheadThePlayerIs) {
  enterLevel();
  readRoad();
  keepBestRun();
  enterLevel();
  ASSERT_NE(ghostObject(), nullptr);
  ASSERT_TRUE(game::CarsActivate::instance.valid());
  GameObject* walker = game::CarsActivate::instance->Walkcharecter1.get();
  ASSERT_NE(walker, nullptr);
  const double start = engine->runs.startedAt();
  engine->addWork(Engine::Phase::Animate,
                  [&] { walker->transform().setPosition(roadAt(float(engine->clock.time() - start) * kGhostSpeed * 2)); });
  const float half = along.back() / kGhostSpeed / 2;
  GameObject* label = engine->world.find(GhostRace::kSplitLabelName);
  ASSERT_NE(label, nullptr);
  while (runSeconds() < half * 0.25f + 0.2f) frames(1);
  EXPECT_EQ(race().splitText(), GhostRace::splitLabel(half * 0.25f, *race().ghostSplits()[0]));
  EXPECT_EQ(label->getComponent<Text>()->text.substr(0, 3), "\u2212") << label->getComponent<Text>()->text;
  while (runSeconds() < half * 0.75f + 0.2f) frames(1);
  EXPECT_EQ(race().splitText().substr(0, 3), "\u2212") << "three splits, each ahead";
}

TEST(GhostSplits, ReadAsSignedTenthsOfASecond) {
  struct Case {
    float player, ghost;
    const char* text;
  } cases[] = {{31.2f, 30, "+1.2 s"},  {29.2f, 30, "\u22120.8 s"}, {30, 30, "+0.0 s"},
               {29.96f, 30, "+0.0 s"}, {30.06f, 30, "+0.1 s"},     {12, 75.5f, "\u221263.5 s"}};
  for (const auto& c : cases) EXPECT_EQ(GhostRace::splitLabel(c.player, c.ghost), c.text) << c.player << " vs " << c.ghost;
}

// The settings panel's switch: stored as "Ghost", shown by its label, and a level with a best
// run shows no ghost while it is off.
TEST_F(Ghost, TheSwitchKeepsItOutAndIsStored) {
  enterLevel();
  readRoad();
  keepBestRun();
  openSettings();
  tap("Settings");
  frames(60);
  GameObject* label = engine->world.findByPath("Canvas/SettingsPanel/GhostButton/Label", engine->world.activeSceneId);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getComponent<Text>()->text, "GHOST: ON");
  tap("GhostButton");
  EXPECT_EQ(Store::getString("Ghost"), "Off");
  EXPECT_EQ(label->getComponent<Text>()->text, "GHOST: OFF");
  enterLevel();
  frames(10);
  EXPECT_EQ(ghostObject(), nullptr) << "switched off";
  openSettings();
  tap("Settings");
  frames(60);
  tap("GhostButton");
  EXPECT_EQ(Store::getString("Ghost"), "On");
  enterLevel();
  EXPECT_NE(ghostObject(), nullptr) << "switched back on";
}
