#include "platform/store/WalCheckpointer.h"

#include <sqlite3.h>

namespace zd {

// No threads in a browser build, and its files live in memory, where a checkpoint costs no
// fsync. A second connection would not share the writer's WAL index there (mmap is a copy), so
// the checkpoint runs through the writer, as SQLite's own automatic checkpoint does.
WalCheckpointer::~WalCheckpointer() = default;

void WalCheckpointer::request(sqlite3* writer) {
  sqlite3_wal_checkpoint_v2(writer, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void WalCheckpointer::run() {}

}  // namespace zd
