// Cost of progress store calls on the game thread, against a real file (TMPDIR, /tmp by default).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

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
