#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace zd {

// The database as its write-ahead log says it is, built in memory from the main file and the
// log's committed frames. SQLite itself reads a log only through its index (-shm), which it must
// be able to create or rebuild next to the files; a read-only directory cannot hold one, and a
// full disk can leave one cut short. This reads both files and writes nothing.
class WalReplay {
 public:
  // The main file's bytes with every committed frame of <file>-wal applied, marked as a file
  // without a log; nullopt with `error` set when a file cannot be read.
  static std::optional<std::string> image(const std::filesystem::path& file, std::string& error);
  // The same over the two files' bytes.
  static std::string apply(const std::string& database, const std::string& log);
};

}  // namespace zd
