// Writes progress without end, for crash tests: kill it at any moment, then check the file.
//   progress_writer DATA_DIR [KEYS]
// Write n sets key "k<n mod KEYS>" to n, an integer, and "t<n mod KEYS>" to its decimal text;
// n goes on from the largest value stored. Once both sets have returned with nothing pending,
// the line "n" goes to stdout: from then on n must survive a kill. Exits 1 when a write fails.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/store/ProgressStore.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: progress_writer DATA_DIR [KEYS]\n");
    return 2;
  }
  const int keys = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
  auto store = zd::ProgressStore::open(argv[1]);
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
