// A level frame (input, physics step with contact events, every component, animation, end of
// frame) with the five cars of Level1 and car 1 driving, against Bullet stepping the same
// world alone.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>

#include "game/level/CarsActivate.h"
#include "platform/app/Engine.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/ProgressStore.h"

namespace {

constexpr double kStep = 1.0 / 50;  // one physics step a frame

// Level1 with car 1 boarded and the accelerator held.
class DrivingLevel {
 public:
  DrivingLevel() {
    zd::EngineConfig config;
    config.contentDir = ZDRIVE_CONTENT_DIR;
    engine = std::make_unique<zd::Engine>(std::move(config));
    engine->start("Level1");
    engine->runFrame(kStep);
    engine->callMethod("CarsActivate", "playerbike1btn");
    engine->runFrame(kStep);
    engine->callMethod("DrivingControls", "AccelerateDown");
    car = engine->world.findWithTag("Player")->getComponent<zd::Rigidbody>()->bulletBody();
    physics = &engine->module<zd::PhysicsModule>()->world().dynamics();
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
  btDiscreteDynamicsWorld* physics = nullptr;
};

void BM_LevelFrame(benchmark::State& state) {
  DrivingLevel level;
  for (auto _ : state) {
    level.engine->runFrame(kStep);
    if (level.farOut()) {
      state.PauseTiming();
      level.home();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_LevelFrame);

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
}
BENCHMARK(BM_LevelOverBullet)->MinTime(2.0);

}  // namespace
