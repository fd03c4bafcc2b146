#include "platform/store/WalCheckpointer.h"

#include <sqlite3.h>

namespace zd {

// No threads in a browser build, and its files live in memory, where a checkpoint costs no
// fsync. Every file that changed is copied whole to IndexedDB after each commit, so the log is
// folded back and emptied after every commit, keeping that copy small. A second connection would
// not share the writer's WAL index there (mmap is a copy), so it runs through the writer.
const int WalCheckpointer::kRequestFrames = 1;

WalCheckpointer::~WalCheckpointer() = default;

void WalCheckpointer::request(sqlite3* writer) {
  sqlite3_wal_checkpoint_v2(writer, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void WalCheckpointer::run() {}

}  // namespace zd
