#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zd {

// Owns one prepared SQLite statement. Values always go in through bound parameters.
// Calls return SQLite result codes; nothing throws.
class SqliteStatement {
 public:
  // persistent: the statement lives as long as the connection and is run many times.
  SqliteStatement(sqlite3* db, std::string_view sql, bool persistent = false);
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement();

  int prepareResult() const { return prepareResult_; }
  bool ok() const { return statement_ != nullptr; }

  int bind(int index, int64_t value);
  int bind(int index, std::string_view text);
  int bindReal(int index, double value);
  int bindBlob(int index, const std::vector<uint8_t>& bytes);
  int step();    // SQLITE_ROW, SQLITE_DONE or an error
  void reset();  // ready to run again, bindings cleared

  int columnType(int column) const;
  int64_t columnInt(int column) const;
  std::string columnText(int column) const;
  double columnReal(int column) const;
  std::vector<uint8_t> columnBlob(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
  int prepareResult_ = 0;
};

}  // namespace zd
