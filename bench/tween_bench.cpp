// Cost of the tween facility per frame: N motions running at once, stepped by the engine.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/ProgressStore.h"
#include "platform/tween/Tween.h"

namespace {

void BM_TweenFrame(benchmark::State& state) {
  zd::EngineConfig config;
  config.contentDir = std::filesystem::temp_directory_path() / "zdrive_bench_no_content";
  zd::Engine engine(std::move(config));
  zd::GameObject& canvas = engine.world.create("Canvas");
  for (int64_t i = 0; i < state.range(0); ++i) {
    zd::GameObject& o = engine.world.create("Element", &canvas);
    // Long motions, so every frame of the run has all of them moving.
    if (i % 2)
      zd::Tween::moveFrom(o, {.x = -1500, .time = 1e6f, .ease = zd::EaseType::spring});
    else
      zd::Tween::scaleTo(o, {.x = 1.73f, .y = 1.73f, .time = 1e6f, .ease = zd::EaseType::easeInOutSine});
  }
  for (auto _ : state) engine.runFrame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenFrame)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
