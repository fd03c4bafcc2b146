#include <benchmark/benchmark.h>

#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/ProgressStore.h"

using namespace zd;

namespace {

class Spinner : public Component {
 public:
  float angle = 0;
  void update() override { angle += 0.25f; }
};
ZD_REGISTER_COMPONENT(Spinner);

std::unique_ptr<Engine> makeEngine() {
  EngineConfig config;
  config.contentDir = ZDRIVE_CONTENT_DIR;
  return std::make_unique<Engine>(std::move(config));
}

// One frame with N active components whose each-frame hook does trivial work.
void BM_FrameWithComponents(benchmark::State& state) {
  auto engine = makeEngine();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine->world.create("o").addComponent<Spinner>();
  engine->runFrame(1.0 / 60);  // first frames: wake and start
  engine->runFrame(1.0 / 60);
  for (auto _ : state) engine->runFrame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithComponents)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Reading and building a scene with 500 objects, each with a component and a child.
void BM_SceneLoad(benchmark::State& state) {
  nlohmann::json scene;
  scene["objects"] = nlohmann::json::array();
  for (int i = 0; i < 500; ++i)
    scene["objects"].push_back({{"name", "Obj" + std::to_string(i)},
                                {"position", {i, 0, 0}},
                                {"components", {{{"type", "Spinner"}}}},
                                {"children", {{{"name", "Child"}, {"rect", {{"size", {10, 10}}}}}}}});
  auto engine = makeEngine();
  int id = 100;
  for (auto _ : state) {
    SceneLoader(engine->world).build(scene, ++id, "bench");
    engine->world.destroyScene(id);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMicrosecond);

// The real boot-to-menu path: reading a scene file from disk and building it.
void BM_LoadMenuScene(benchmark::State& state) {
  auto engine = makeEngine();
  Log::setSink([](std::string_view) {});
  for (auto _ : state) engine->scenes.loadNow("Menu");
}
BENCHMARK(BM_LoadMenuScene)->Unit(benchmark::kMicrosecond);

}  // namespace
