// A level frame (input, physics step with contact events, every component, animation, end of
// frame) with the five cars of Level1 and car 1 driving, against Bullet stepping the same
// world alone; and the same drive through a crowd of path-walking zombies.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>

#include <nlohmann/json.hpp>

#include "game/level/CarsActivate.h"
#include "game/levelgen/SeededDraw.h"
#include "platform/app/Engine.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/DrawInterpolation.h"
#include "platform/render/SceneRenderer.h"
#include "platform/store/ProgressStore.h"

#include "CountedAllocations.h"

namespace {

constexpr double kStep = 1.0 / 50;  // one physics step a frame

// Level1 with car 1 boarded and the accelerator held.
class DrivingLevel {
 public:
  explicit DrivingLevel(const std::filesystem::path& content = ZDRIVE_CONTENT_DIR) {
    zd::EngineConfig config;
    config.contentDir = content;
    engine = std::make_unique<zd::Engine>(std::move(config));
    engine->start("Level1");
    engine->runFrame(kStep);
    engine->callMethod("CarsActivate", "playerbike1btn");
    engine->runFrame(kStep);
    engine->callMethod("DrivingControls", "AccelerateDown");
    car = engine->world.findWithTag("Player")->getComponent<zd::Rigidbody>()->bulletBody();
    world = &engine->module<zd::PhysicsModule>()->world();
    physics = &world->dynamics();
    for (int i = 0; i < 250; ++i) engine->runFrame(kStep);  // up to speed
    home();
  }
  ~DrivingLevel() { game::CarsActivate::instance.reset(); }

  // Back onto the road's start, upright, keeping its speed: the road never runs out.
  void home() {
    btTransform t = car->getWorldTransform();
    t.setOrigin(btVector3(0, t.getOrigin().y(), 44));
    t.setRotation(btQuaternion::getIdentity());
    car->setWorldTransform(t);
    car->setInterpolationWorldTransform(t);
    car->setLinearVelocity(btVector3(0, 0, car->getLinearVelocity().length()));
    car->setAngularVelocity(btVector3(0, 0, 0));
  }
  bool farOut() const { return car->getWorldTransform().getOrigin().z() > 400; }

  std::unique_ptr<zd::Engine> engine;
  btRigidBody* car = nullptr;
  zd::PhysicsWorld* world = nullptr;
  btDiscreteDynamicsWorld* physics = nullptr;
};

void BM_LevelFrame(benchmark::State& state) {
  DrivingLevel level;
  uint64_t allocations = 0;
  for (auto _ : state) {
    uint64_t before = g_allocations.load(std::memory_order_relaxed);
    level.engine->runFrame(kStep);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    if (level.farOut()) {
      state.PauseTiming();
      level.home();
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelFrame);

// What drawing a frame of the driving level costs before the GL: the scene turned into the
// renderer's frame, with (1) or without (0) the bodies placed between the last two steps.
void BM_LevelSceneFrame(benchmark::State& state) {
  DrivingLevel level;
  zd::SceneRenderer scene;
  zd::DrawInterpolation interpolation;
  const bool interpolated = state.range(0) != 0;
  if (interpolated) scene.setInterpolation(&interpolation);
  auto* physicsModule = level.engine->module<zd::PhysicsModule>();
  for (auto _ : state) {
    level.engine->runFrame(1.0 / 60);
    if (level.farOut()) level.home();
    auto t0 = std::chrono::steady_clock::now();
    if (interpolated) physicsModule->interpolate(interpolation, level.engine->clock.stepFraction());
    benchmark::DoNotOptimize(scene.build(level.engine->world, level.engine->pointers, {1280, 720}).instances.data());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["blended"] = double(interpolation.empty() ? 0 : 1);
}
BENCHMARK(BM_LevelSceneFrame)->ArgNames({"interpolated"})->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BulletStepAlone(benchmark::State& state) {
  DrivingLevel level;
  for (auto _ : state) {
    level.physics->stepSimulation(btScalar(kStep), 0, btScalar(kStep));
    if (level.farOut()) {
      state.PauseTiming();
      level.home();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_BulletStepAlone);

// Both in turn on the same world, so they see the same contacts and caches: the counters
// give each one's mean time and the level frame's cost above Bullet's.
void BM_LevelOverBullet(benchmark::State& state) {
  DrivingLevel level;
  using Clock = std::chrono::steady_clock;
  double frameSeconds = 0, bulletSeconds = 0;
  int64_t n = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    level.engine->runFrame(kStep);
    auto t1 = Clock::now();
    level.physics->stepSimulation(btScalar(kStep), 0, btScalar(kStep));
    auto t2 = Clock::now();
    frameSeconds += std::chrono::duration<double>(t1 - t0).count();
    bulletSeconds += std::chrono::duration<double>(t2 - t1).count();
    ++n;
    if (level.farOut()) level.home();
  }
  state.counters["frame_us"] = frameSeconds / double(n) * 1e6;
  state.counters["bullet_us"] = bulletSeconds / double(n) * 1e6;
  state.counters["overhead_pct"] = (frameSeconds / bulletSeconds - 1) * 100;
  state.counters["ratio"] = frameSeconds / bulletSeconds;
}
BENCHMARK(BM_LevelOverBullet)->MinTime(2.0);

// A copy of the content whose Level1 has, instead of its own zombies, kZombies zombies each
// walking its own waypoint path across the road ahead of the car: the level's walking zombie
// and its path repeated, with their trigger, kinematic body, strike, follower and figure.
class CrowdContent {
 public:
  static constexpr int kZombies = 500;

  CrowdContent() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zdrive-crowd-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    std::filesystem::copy(ZDRIVE_CONTENT_DIR, dir_, std::filesystem::copy_options::recursive);
    auto file = dir_ / "scenes" / "Level1.json";
    nlohmann::ordered_json level = nlohmann::ordered_json::parse(std::ifstream(file));
    nlohmann::ordered_json *zombies = nullptr, *paths = nullptr;
    for (auto& o : level["objects"]) {
      if (o.value("name", "") == "Zombies") zombies = &o;
      if (o.value("name", "") == "ZombiePaths") paths = &o;
    }
    if (!zombies || !paths || paths->at("children").empty()) throw std::runtime_error("Level1 has no walking zombie");
    nlohmann::ordered_json walker;
    for (auto& z : (*zombies)["children"])
      for (auto& c : z["components"])
        if (c["type"] == "moveobject") walker = z;
    if (walker.is_null()) throw std::runtime_error("Level1 has no walking zombie");
    const nlohmann::ordered_json path = paths->at("children")[0];

    // Zig-zags of five waypoints 9 m apart, from 70 m past the road's start to 400 m.
    game::SeededDraw draw(7);
    auto zs = nlohmann::ordered_json::array(), ps = nlohmann::ordered_json::array();
    for (int i = 0; i < kZombies; ++i) {
      std::string z = "Zombie" + std::to_string(i + 1), p = "Path" + std::to_string(i + 1);
      float along = 70 + 330.0f * float(i) / kZombies, side = draw.unit() < 0.5f ? -1.0f : 1.0f;
      float reach = draw.between(4, 8);
      nlohmann::ordered_json route = path;
      route["name"] = p;
      route["children"] = nlohmann::ordered_json::array();
      for (int k = 0; k < 5; ++k)
        route["children"].push_back(
            {{"name", "W" + std::to_string(k + 1)}, {"position", {(k % 2 ? -side : side) * reach, 0, along + 9 * k}}});
      ps.push_back(std::move(route));
      nlohmann::ordered_json zombie = walker;
      zombie["name"] = z;
      zombie["position"] = {side * reach, 0, along};
      zombie["rotation"] = {0, side > 0 ? -90 : 90, 0};
      for (auto& c : zombie["components"]) {
        if (c["type"] == "PlayerHit") c["fields"]["Charanim"] = "Zombies/" + z + "/Figure";
        if (c["type"] == "moveobject") {
          c["fields"]["pathtofollow"] = "ZombiePaths/" + p + "#waypathfollow";
          c["fields"]["pathname"] = p;
          c["fields"]["speed"] = draw.between(1.2f, 1.8f);
        }
      }
      zs.push_back(std::move(zombie));
    }
    (*zombies)["children"] = std::move(zs);
    (*paths)["children"] = std::move(ps);
    std::ofstream(file) << level.dump();
  }
  ~CrowdContent() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// The car drives through the crowd from the road's start to 400 m; then the level starts
// afresh (untimed), since every zombie struck is gone two seconds later.
void BM_CrowdLevelFrame(benchmark::State& state) {
  static CrowdContent content;
  auto level = std::make_unique<DrivingLevel>(content.dir());
  zd::GameObject* zombies = level->engine->world.find("Zombies");
  double zombieFrames = 0, bodies = 0, contacts = 0;
  uint64_t allocations = 0;
  int64_t passes = 0;
  for (auto _ : state) {
    uint64_t before = g_allocations.load(std::memory_order_relaxed);
    level->engine->runFrame(kStep);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    zombieFrames += double(zombies->children().size());
    bodies += double(level->world->bodyCount());
    contacts += double(level->world->contactCount());
    if (level->farOut()) {
      state.PauseTiming();
      level.reset();
      level = std::make_unique<DrivingLevel>(content.dir());
      zombies = level->engine->world.find("Zombies");
      ++passes;
      state.ResumeTiming();
    }
  }
  auto mean = [&](double sum) { return benchmark::Counter(sum, benchmark::Counter::kAvgIterations); };
  state.counters["zombies"] = mean(zombieFrames);
  state.counters["bodies"] = mean(bodies);
  state.counters["contacts"] = mean(contacts);
  state.counters["allocs_per_frame"] = mean(double(allocations));
  state.counters["passes"] = double(passes);
}
BENCHMARK(BM_CrowdLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
