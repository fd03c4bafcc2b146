// A store's write-ahead log as a read-only store reads it without an index (WalReplay): any bytes
// in the log give a database image no larger than the main file and the log together (plus a
// page), and reading that image is an answer, never a crash.
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/ProgressStore.h"
#include "platform/store/WalReplay.h"

namespace {

// The main file of a store holding a few values, made once.
const std::string& mainFile() {
  static const std::string bytes = [] {
    char pattern[] = "/tmp/zdrive-fuzz-log-XXXXXX";
    std::filesystem::path dir = mkdtemp(pattern);
    {
      auto store = zd::ProgressStore::open(dir, [](const std::string&) {});
      store->setInt("TotalCoins", 2000);
      store->setString("Sound", "On");
    }
    std::ifstream in(dir / zd::ProgressStore::kFileName, std::ios::binary);
    std::string read(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove_all(dir);
    return read;
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string log(reinterpret_cast<const char*>(data), size);
  const std::string& database = mainFile();
  std::string image = zd::WalReplay::apply(database, log);
  if (image.size() > database.size() + log.size() + 65536) std::abort();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK && !image.empty()) {
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    std::copy(image.begin(), image.end(), bytes);
    if (sqlite3_deserialize(db, "main", bytes, sqlite3_int64(image.size()), sqlite3_int64(image.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK) {
      sqlite3_exec(db, "PRAGMA quick_check; SELECT key, value FROM progress", nullptr, nullptr, nullptr);
    }
  }
  sqlite3_close(db);
  return 0;
}
