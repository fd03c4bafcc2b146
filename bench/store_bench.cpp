// Cost of progress store calls on the game thread, against a real file (TMPDIR, /tmp by default).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/store/ProgressStore.h"

namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "zdrive-store-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A store with a typical amount of progress already in it.
std::unique_ptr<zd::ProgressStore> openFilledStore(const TempDir& dir) {
  auto store = zd::ProgressStore::open(dir.path());
  for (int i = 0; i < 100; ++i) store->setInt("level_" + std::to_string(i) + "_best", i);
  return store;
}

void BM_SetInt(benchmark::State& state) {
  TempDir dir;
  auto store = openFilledStore(dir);
  int32_t value = 0;
  for (auto _ : state) store->setInt("coins", ++value);
  if (store->hasPendingWrites()) state.SkipWithError("writes failed");
}
BENCHMARK(BM_SetInt);

// The frame budget cares about the slowest write, not the mean: a checkpoint's fsyncs landing on
// the game thread would show here as writes of many milliseconds. Arg: microseconds between
// writes. Unpaced writes never leave the background checkpoint a gap to finish in, so the log
// grows until the game thread checkpoints it itself; 1000 writes a second is far above what the
// game does and shows the steady state.
void BM_SetIntSlowest(benchmark::State& state) {
  TempDir dir;
  auto store = openFilledStore(dir);
  const auto pause = std::chrono::microseconds(state.range(0));
  int32_t value = 0;
  double slowest = 0;
  int64_t overOneMs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    store->setInt("coins", ++value);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    slowest = std::max(slowest, seconds);
    overOneMs += seconds > 1e-3;
    if (pause.count() > 0) {
      state.PauseTiming();
      std::this_thread::sleep_for(pause);
      state.ResumeTiming();
    }
  }
  state.counters["slowest_ms"] = slowest * 1e3;
  state.counters["over_1ms"] = static_cast<double>(overOneMs);
}
BENCHMARK(BM_SetIntSlowest)->Arg(0)->Iterations(20000);
BENCHMARK(BM_SetIntSlowest)->Arg(1000)->Iterations(3000);

void BM_SetIntUnchanged(benchmark::State& state) {
  TempDir dir;
  auto store = openFilledStore(dir);
  store->setInt("coins", 7);
  for (auto _ : state) store->setInt("coins", 7);
}
BENCHMARK(BM_SetIntUnchanged);

void BM_GetInt(benchmark::State& state) {
  TempDir dir;
  auto store = openFilledStore(dir);
  const std::string key = "level_42_best";
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt(key));
}
BENCHMARK(BM_GetInt);

void BM_SetString(benchmark::State& state) {
  TempDir dir;
  auto store = openFilledStore(dir);
  const std::string names[] = {"player one", "player two"};
  size_t turn = 0;
  for (auto _ : state) store->setString("name", names[++turn & 1]);
  if (store->hasPendingWrites()) state.SkipWithError("writes failed");
}
BENCHMARK(BM_SetString);

void BM_RetryPendingIdle(benchmark::State& state) {
  TempDir dir;
  auto store = openFilledStore(dir);
  for (auto _ : state) store->retryPending();
}
BENCHMARK(BM_RetryPendingIdle);

}  // namespace
