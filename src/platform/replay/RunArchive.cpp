#include "platform/replay/RunArchive.h"

#include <sqlite3.h>

#include <cstdio>

#include "platform/core/NumberText.h"
#include "platform/replay/RunCodec.h"
#include "platform/store/ProgressDatabase.h"
#include "platform/store/ProgressStore.h"

namespace zd {

namespace {

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS runs(id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL CHECK(kind IN ('best', 'last')), "
    "level TEXT NOT NULL, outcome INTEGER NOT NULL, coins INTEGER NOT NULL, seconds REAL NOT NULL, run BLOB NOT NULL, "
    "UNIQUE(kind, level))";

// One statement, finalised on every path.
struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Statement() { sqlite3_finalize(s); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
};

}  // namespace

RunArchive::RunArchive(const std::filesystem::path& dataDir, bool writable, Diagnostics diagnostics)
    : writable_(writable), diagnostics_(std::move(diagnostics)) {
  const std::filesystem::path file = dataDir / ProgressStore::kFileName;
  std::error_code ec;
  if (!writable && !std::filesystem::exists(file, ec)) return;  // nothing kept yet
  const int flags = (writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    report("runs: cannot open " + file.string() + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  sqlite3_busy_timeout(db_, 2000);
  // Only in the game's own file: another program's is never written to.
  Statement id(db_, "PRAGMA application_id");
  const bool ours = id.s && sqlite3_step(id.s) == SQLITE_ROW && sqlite3_column_int(id.s, 0) == ProgressDatabase::kApplicationId;
  if (!ours || (writable && sqlite3_exec(db_, kCreate, nullptr, nullptr, nullptr) != SQLITE_OK)) {
    if (!ours && writable) report("runs: " + file.string() + " is not the game's store; no runs are kept");
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

RunArchive::~RunArchive() { sqlite3_close(db_); }

void RunArchive::report(const std::string& message) const {
  if (diagnostics_)
    diagnostics_(message);
  else
    std::fprintf(stderr, "zdrive: %s\n", message.c_str());
}

bool RunArchive::better(const Run& a, const Run& b) {
  if (a.outcome != b.outcome) return a.outcome == Run::Outcome::Win;
  if (a.coins != b.coins) return a.coins > b.coins;
  return a.seconds < b.seconds;
}

std::optional<Run> RunArchive::decodeRow(int64_t id, const void* blob, int bytes) {
  RunCodec::Decoded d = RunCodec::decode(std::string_view(static_cast<const char*>(blob), size_t(bytes)));
  if (d.run) return std::move(d.run);
  report("runs: run " + std::to_string(id) + " is damaged (" + d.error + "); dropped");
  if (writable_) {
    Statement drop(db_, "DELETE FROM runs WHERE id = ?");
    sqlite3_bind_int64(drop.s, 1, id);
    sqlite3_step(drop.s);
  }
  return std::nullopt;
}

bool RunArchive::keep(const Run& run) {
  if (!db_ || !writable_) return false;
  const std::vector<uint8_t> bytes = RunCodec::encode(run);
  bool keepAsBest = run.outcome == Run::Outcome::Win;
  if (keepAsBest) {  // the lookup's statement ends before the write begins
    Statement best(db_, "SELECT id, run FROM runs WHERE kind = 'best' AND level = ?");
    sqlite3_bind_text(best.s, 1, run.level.c_str(), int(run.level.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(best.s) == SQLITE_ROW) {
      auto kept = decodeRow(sqlite3_column_int64(best.s, 0), sqlite3_column_blob(best.s, 1), sqlite3_column_bytes(best.s, 1));
      keepAsBest = !kept || better(run, *kept);
    }
  }
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    report(std::string("runs: the run could not be kept: ") + sqlite3_errmsg(db_));
    return false;
  }
  bool ok = true;
  for (const char* kind : {"last", "best"}) {
    if (kind[0] == 'b' && !keepAsBest) continue;
    Statement put(db_, "INSERT OR REPLACE INTO runs(kind, level, outcome, coins, seconds, run) VALUES (?, ?, ?, ?, ?, ?)");
    sqlite3_bind_text(put.s, 1, kind, -1, SQLITE_STATIC);
    sqlite3_bind_text(put.s, 2, run.level.c_str(), int(run.level.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(put.s, 3, int(run.outcome));
    sqlite3_bind_int(put.s, 4, run.coins);
    sqlite3_bind_double(put.s, 5, double(run.seconds));
    sqlite3_bind_blob(put.s, 6, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
    ok = ok && sqlite3_step(put.s) == SQLITE_DONE;
  }
  if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  report(std::string("runs: the run could not be kept: ") + sqlite3_errmsg(db_));
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

std::vector<RunArchive::Entry> RunArchive::list() {
  std::vector<Entry> out;
  if (!db_) return out;
  Statement rows(db_, "SELECT id, kind, level, outcome, coins, seconds FROM runs ORDER BY id");
  while (rows.s && sqlite3_step(rows.s) == SQLITE_ROW) {
    Entry e;
    e.id = sqlite3_column_int64(rows.s, 0);
    e.best = std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows.s, 1))) == "best";
    e.level = reinterpret_cast<const char*>(sqlite3_column_text(rows.s, 2));
    const int outcome = sqlite3_column_int(rows.s, 3);
    e.outcome = outcome == 1 ? Run::Outcome::Win : outcome == 2 ? Run::Outcome::Fail : Run::Outcome::Quit;
    e.coins = sqlite3_column_int(rows.s, 4);
    e.seconds = sqlite3_column_double(rows.s, 5);
    out.push_back(std::move(e));
  }
  return out;
}

std::optional<Run> RunArchive::find(const std::string& which) {
  if (!db_) return std::nullopt;
  std::optional<Statement> row;
  if (which == "last") {
    row.emplace(db_, "SELECT id, run FROM runs WHERE kind = 'last' ORDER BY id DESC LIMIT 1");
  } else if (which.starts_with("best:")) {
    row.emplace(db_, "SELECT id, run FROM runs WHERE kind = 'best' AND level = ?");
    sqlite3_bind_text(row->s, 1, which.c_str() + 5, int(which.size() - 5), SQLITE_TRANSIENT);
  } else if (auto id = NumberText::whole(which, 1, INT64_MAX)) {
    row.emplace(db_, "SELECT id, run FROM runs WHERE id = ?");
    sqlite3_bind_int64(row->s, 1, *id);
  } else {
    return std::nullopt;
  }
  if (!row->s || sqlite3_step(row->s) != SQLITE_ROW) return std::nullopt;
  const int64_t id = sqlite3_column_int64(row->s, 0);
  // The blob goes with the statement: decode it first.
  return decodeRow(id, sqlite3_column_blob(row->s, 1), sqlite3_column_bytes(row->s, 1));
}

}  // namespace zd
