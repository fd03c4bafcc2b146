// Writes progress without end, for crash tests: kill it at any moment, then check the file.
//   progress_writer DATA_DIR [KEYS]
// Write n sets key "k<n mod KEYS>" to n, an integer, and "t<n mod KEYS>" to its decimal text;
// n goes on from the largest value stored. Once both sets have returned with nothing pending,
// the line "n" goes to stdout: from then on n must survive a kill. Exits 1 when a write fails.
//   progress_writer DATA_DIR --add KEY COUNT
// Adds 1 to the integer KEY COUNT times as the game adds coins (read, add, set), each confirmed
// before the next, taking in what others store between adds. Several at once on one store must
// together add all of their counts. Prints the last value it read; exits 1 when a write fails.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/store/ProgressStore.h"

namespace {

int addRepeatedly(zd::ProgressStore& store, const std::string& key, int count) {
  if (!store.hasKey(key)) store.setInt(key, 0);  // a default, as the game gives its coins
  for (int i = 0; i < count; ++i) {
    store.refreshFromFile();
    store.setInt(key, store.getInt(key) + 1);
    // Another writer holding the lock just then: retry as the game's frames would.
    for (int wait = 0; store.hasPendingWrites(); ++wait) {
      if (wait == 5000) return 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      store.flush();
    }
  }
  std::printf("%d\n", store.getInt(key));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (argc > 2 && std::strcmp(argv[2], "--add") == 0 && argc != 5)) {
    std::fprintf(stderr, "usage: progress_writer DATA_DIR [KEYS] | DATA_DIR --add KEY COUNT\n");
    return 2;
  }
  auto store = zd::ProgressStore::open(argv[1]);
  if (argc == 5) return addRepeatedly(*store, argv[3], std::atoi(argv[4]));
  const int keys = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
  int32_t n = 0;
  for (int k = 0; k < keys; ++k) n = std::max(n, store->getInt("k" + std::to_string(k)));
  for (++n;; ++n) {
    const std::string slot = std::to_string(n % keys);
    store->setInt("k" + slot, n);
    store->setString("t" + slot, std::to_string(n));
    if (store->hasPendingWrites()) return 1;
    const std::string line = std::to_string(n) + "\n";
    if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
  }
}
