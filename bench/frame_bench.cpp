#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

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

// A heap that has been in use a while: blocks of the sizes objects and components take,
// allocated, shuffled and half freed, so what is created next lands in scattered holes
// rather than one block after another.
class ScatteredHeap {
 public:
  explicit ScatteredHeap(int blocks) {
    static constexpr size_t kSizes[] = {48, 80, 96, 128, 160, 240, 400};
    std::vector<std::unique_ptr<char[]>> all;
    for (int i = 0; i < blocks; ++i) all.push_back(std::make_unique<char[]>(kSizes[i % std::size(kSizes)]));
    std::shuffle(all.begin(), all.end(), std::mt19937(7));
    for (size_t i = 0; i < all.size(); i += 2) kept_.push_back(std::move(all[i]));
  }

 private:
  std::vector<std::unique_ptr<char[]>> kept_;
};

// An engine with N active objects, each with one component whose each-frame hook does trivial
// work, past the first frames (wake and start).
std::unique_ptr<Engine> engineWithSpinners(int n) {
  auto engine = makeEngine();
  for (int i = 0; i < n; ++i) engine->world.create("o").addComponent<Spinner>();
  engine->runFrame(1.0 / 60);
  engine->runFrame(1.0 / 60);
  return engine;
}

void perComponent(benchmark::State& state, int n) {
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One frame with N active components whose each-frame hook does trivial work.
void BM_FrameWithComponents(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto engine = engineWithSpinners(n);
  for (auto _ : state) engine->runFrame(1.0 / 60);
  perComponent(state, n);
}
BENCHMARK(BM_FrameWithComponents)->Arg(10)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same, with objects and components created into a scattered heap, as in a long session.
void BM_FrameWithScatteredComponents(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ScatteredHeap heap(8 * n);
  auto engine = engineWithSpinners(n);
  for (auto _ : state) engine->runFrame(1.0 / 60);
  perComponent(state, n);
}
BENCHMARK(BM_FrameWithScatteredComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A frame in which one object is made and one destroyed, beside N components that stay: the
// end of the frame sweeps the destroyed one out of the lists without reading all the others.
void BM_FrameWithADestroy(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto engine = engineWithSpinners(n);
  for (auto _ : state) {
    GameObject& doomed = engine->world.create("doomed");
    doomed.addComponent<Spinner>();
    engine->world.destroy(doomed);
    engine->runFrame(1.0 / 60);
  }
  perComponent(state, n);
}
BENCHMARK(BM_FrameWithADestroy)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// How flat the frame's cost per component stays from 1 000 to 100 000 components: each
// iteration builds the three engines in turn (fresh heap, or scattered with argument 1) and
// times as many frames of each as make 20 million hook calls. Counters: ns per component at
// each size, and spread, the largest of the three over the smallest.
void BM_FrameCostSpread(benchmark::State& state) {
  constexpr int kSizes[] = {1000, 10000, 100000};
  constexpr int kCalls = 20'000'000;
  const bool scattered = state.range(0) != 0;
  double total[3] = {0, 0, 0};
  for (auto _ : state) {
    double seconds = 0;
    for (int s = 0; s < 3; ++s) {
      std::unique_ptr<ScatteredHeap> heap;
      if (scattered) heap = std::make_unique<ScatteredHeap>(8 * kSizes[s]);
      auto engine = engineWithSpinners(kSizes[s]);
      auto begin = std::chrono::steady_clock::now();
      for (int f = 0; f < kCalls / kSizes[s]; ++f) engine->runFrame(1.0 / 60);
      double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
      total[s] += took;
      seconds += took;
    }
    state.SetIterationTime(seconds);
  }
  double lo = 1e300, hi = 0;
  for (int s = 0; s < 3; ++s) {
    double ns = total[s] * 1e9 / (double(state.iterations()) * kCalls);
    state.counters["ns_" + std::to_string(kSizes[s])] = ns;
    lo = std::min(lo, ns), hi = std::max(hi, ns);
  }
  state.counters["spread"] = hi / lo;
}
BENCHMARK(BM_FrameCostSpread)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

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
