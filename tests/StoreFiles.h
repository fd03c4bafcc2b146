#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/store/ProgressStore.h"

// Store files as the game leaves them, and damage done to them by hand.
namespace store_files {

// Keys "key0" … "key<count-1>", each a string that names its key, long enough to fill several pages.
inline std::vector<zd::StoredEntry> manyEntries(int count) {
  std::vector<zd::StoredEntry> entries;
  for (int i = 0; i < count; ++i)
    entries.push_back({"key" + std::to_string(i), "value " + std::to_string(i) + " " + std::string(100, 'x')});
  return entries;
}

inline void writeStore(const std::filesystem::path& dataDir, const std::vector<zd::StoredEntry>& entries) {
  auto store = zd::ProgressStore::open(dataDir, [](const std::string&) {});
  for (const auto& entry : entries) {
    if (const auto* number = std::get_if<int32_t>(&entry.value))
      store->setInt(entry.key, *number);
    else
      store->setString(entry.key, std::get<std::string>(entry.value));
  }
}

// A store whose `logged` values, written after `checkpointed`, are only in its log (-wal) so far,
// as a game stopped mid-play leaves it; its index (-shm) is removed.
inline void leaveValuesInTheLog(const std::filesystem::path& dataDir, const std::vector<zd::StoredEntry>& checkpointed,
                                const std::vector<zd::StoredEntry>& logged) {
  writeStore(dataDir, checkpointed);
  const auto file = dataDir / zd::ProgressStore::kFileName;
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);  // closing leaves the log as it is
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO progress(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
    for (const auto& entry : logged) {
      sqlite3_bind_text(upsert, 1, entry.key.c_str(), -1, SQLITE_TRANSIENT);
      if (const auto* number = std::get_if<int32_t>(&entry.value))
        sqlite3_bind_int64(upsert, 2, *number);
      else
        sqlite3_bind_text(upsert, 2, std::get<std::string>(entry.value).c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(upsert);
      sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
  }
  sqlite3_close(db);
  std::filesystem::path index = file;
  std::filesystem::remove(index += "-shm");
}

// Writes garbage over the middle one of the pages that hold the progress rows.
inline bool overwriteOneRowPage(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::vector<int64_t> leaves;
  int64_t pageSize = 0;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = 'progress' AND pagetype = 'leaf' ORDER BY pageno", -1,
                           &select, nullptr) == SQLITE_OK) {
      while (sqlite3_step(select) == SQLITE_ROW) leaves.push_back(sqlite3_column_int64(select, 0));
    }
    sqlite3_finalize(select);
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &select, nullptr) == SQLITE_OK && sqlite3_step(select) == SQLITE_ROW)
      pageSize = sqlite3_column_int64(select, 0);
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  if (leaves.size() < 3 || pageSize == 0) return false;  // the rows must sit on pages before and after it
  std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
  bytes.seekp(std::streamoff(leaves[leaves.size() / 2] - 1) * pageSize);
  bytes << std::string(static_cast<size_t>(pageSize), '\xa5');
  return bool(bytes);
}

}  // namespace store_files
