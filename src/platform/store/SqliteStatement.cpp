#include "platform/store/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace zd {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql, bool persistent) {
  prepareResult_ = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), persistent ? SQLITE_PREPARE_PERSISTENT : 0,
                                      &statement_, nullptr);
  if (prepareResult_ == SQLITE_OK && statement_ == nullptr) prepareResult_ = SQLITE_MISUSE;  // empty SQL
  if (prepareResult_ != SQLITE_OK) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
  }
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)), prepareResult_(other.prepareResult_) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
    prepareResult_ = other.prepareResult_;
  }
  return *this;
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

int SqliteStatement::bind(int index, int64_t value) { return sqlite3_bind_int64(statement_, index, value); }

int SqliteStatement::bind(int index, std::string_view text) {
  // A null pointer would bind SQL NULL instead of an empty string.
  const char* data = text.data() ? text.data() : "";
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text need not outlive this call.
  return sqlite3_bind_text64(statement_, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int SqliteStatement::bindReal(int index, double value) { return sqlite3_bind_double(statement_, index, value); }

int SqliteStatement::bindBlob(int index, const std::vector<uint8_t>& bytes) {
  // An empty vector's null data would bind NULL rather than an empty blob.
  return sqlite3_bind_blob64(statement_, index, bytes.empty() ? "" : static_cast<const void*>(bytes.data()), bytes.size(),
                             SQLITE_TRANSIENT);
}

int SqliteStatement::step() { return sqlite3_step(statement_); }

void SqliteStatement::reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

int SqliteStatement::columnType(int column) const { return sqlite3_column_type(statement_, column); }

int64_t SqliteStatement::columnInt(int column) const { return sqlite3_column_int64(statement_, column); }

std::string SqliteStatement::columnText(int column) const {
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  if (!text) return {};
  // The length is asked for after the text, whose fetch may convert the value; using it keeps
  // embedded NULs.
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}

double SqliteStatement::columnReal(int column) const { return sqlite3_column_double(statement_, column); }

std::vector<uint8_t> SqliteStatement::columnBlob(int column) const {
  const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(statement_, column));
  return data ? std::vector<uint8_t>(data, data + sqlite3_column_bytes(statement_, column)) : std::vector<uint8_t>();
}

}  // namespace zd
