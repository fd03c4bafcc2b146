#include "platform/store/ProgressDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <limits>
#include <optional>
#include <thread>
#include <tuple>

#include "platform/store/WalReplay.h"

namespace zd {

namespace {

// STRICT with an ANY column keeps integers and text exactly as bound; the CHECK keeps other
// programs from storing anything the game cannot read back.
constexpr const char* kCreateTable =
    "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL CHECK("
    "typeof(value) = 'text' OR (typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)"
    ")) STRICT, WITHOUT ROWID";

// Bests sit in a table of their own: a damaged row there costs that best alone, and writing one
// is no key of the progress table (which the game watches as it changes).
constexpr const char* kBestsTable =
    "bests(level TEXT PRIMARY KEY NOT NULL, coins INTEGER NOT NULL, millis INTEGER NOT NULL, "
    "health INTEGER NOT NULL, medal INTEGER NOT NULL) STRICT, WITHOUT ROWID";

// The kept runs: a level's last and best, each the run's bytes with what a listing shows.
constexpr const char* kRunsTable =
    "runs(id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL CHECK(kind IN ('best', 'last')), "
    "level TEXT NOT NULL, outcome INTEGER NOT NULL, coins INTEGER NOT NULL, seconds REAL NOT NULL, run BLOB NOT NULL, "
    "UNIQUE(kind, level))";

std::string hex(int64_t value) {
  static const char digits[] = "0123456789abcdef";
  auto bits = static_cast<uint32_t>(value);
  std::string text = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) text += digits[(bits >> shift) & 0xf];
  return text;
}

// quick_check lists one problem per line, often dozens; a report stays on one short line.
std::string oneLine(std::string text) {
  constexpr size_t kMaxLength = 160;
  const std::string header = "*** in database main ***\n";
  if (text.starts_with(header)) text.erase(0, header.size());
  for (size_t at; (at = text.find('\n')) != std::string::npos;) text.replace(at, 1, "; ");
  if (text.size() > kMaxLength) text = text.substr(0, kMaxLength) + "...";
  return text;
}

// A URI, so that query parameters can be given, for any path: '?', '#' and '%' in it are escaped,
// and "file://" with an absolute path leaves no room for an authority.
std::string fileUri(const std::filesystem::path& file, const char* query) {
  static const char digits[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : std::filesystem::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#') {
      uri += '%';
      uri += digits[c >> 4];
      uri += digits[c & 0xf];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?" + query;
}

// The value in the given column; nullopt for one the game cannot hold.
std::optional<StoredValue> columnValue(const SqliteStatement& select, int column) {
  int type = select.columnType(column);
  if (type == SQLITE_TEXT) return select.columnText(column);
  int64_t number = type == SQLITE_INTEGER ? select.columnInt(column) : 0;
  if (type != SQLITE_INTEGER || number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(number);
}

// Reads the row the statement stands on; false for a value the game cannot hold.
bool appendEntry(const SqliteStatement& select, std::vector<StoredEntry>& entries) {
  auto value = columnValue(select, 1);
  if (!value) return false;
  entries.push_back({select.columnText(0), std::move(*value)});
  return true;
}

// A page past the end of a file cut short reads as zeros, which can pass for a row whose key
// is nothing but NULs; no key the game writes holds one.
bool salvageable(const SqliteStatement& select) {
  std::string key = select.columnText(0);
  return !key.empty() && key.find('\0') == std::string::npos;
}

// A checkpoint only completes in a gap between writes. Should writes come without one, or the
// background checkpoints keep failing, the game thread checkpoints itself rather than let the
// log grow without bound.
constexpr int kInlineCheckpointFrames = 8000;

// Other connections take the write lock for microseconds now and then: a reader, our own
// checkpointer included, that catches the log header mid-update locks it to read it again, and
// another copy of the game commits in well under a millisecond. Wait that out. A real lock
// holder, like another program writing, keeps it far longer; the game thread must not wait for
// that, and retryPending() tries again later.
int waitBriefly(void*, int attempts) {
  constexpr int kMaxAttempts = 60;  // a few milliseconds in all
  if (attempts >= kMaxAttempts) return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(50));
  return 1;
}

// Opening once at start may wait longer: another copy of the game starting at the same moment
// holds the lock while it makes the file and its table, an fsync or two.
int waitWhileOpening(void*, int attempts) {
  constexpr int kMaxAttempts = 1000;  // about a tenth of a second
  if (attempts >= kMaxAttempts) return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(100));
  return 1;
}

int onWalCommit(void* checkpointer, sqlite3* db, const char*, int frames) {
  if (frames >= WalCheckpointer::kRequestFrames) static_cast<WalCheckpointer*>(checkpointer)->request(db);
  if (frames >= kInlineCheckpointFrames) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return SQLITE_OK;
}

}  // namespace

ProgressDatabase::~ProgressDatabase() {
  begin_.reset();
  commit_.reset();
  rollback_.reset();
  upsert_.reset();
  upsertBest_.reset();
  select_.reset();
  checkpointer_.reset();
  sqlite3_close(db_);  // as the last connection, checkpoints and removes the log
}

ProgressDatabase::OpenResult ProgressDatabase::open(const std::filesystem::path& file) {
  OpenResult result;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  std::unique_ptr<ProgressDatabase> db(new ProgressDatabase(raw));  // closes raw even when opening failed
  if (rc != SQLITE_OK) {
    result.message = raw ? db->errorMessage() : "out of memory";
    return result;
  }
  sqlite3_busy_handler(raw, waitWhileOpening, nullptr);
  // Until the file is known to be ours, closing must not checkpoint a foreign WAL into it.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  bool fresh = false;
  result.status = db->checkSchema(fresh, result.message);
  if (result.status == Status::Ready)
    result.status = db->configure(fresh, result.message, result.bestsMessage, result.runsMessage);
  if (result.status == Status::Ready) result.status = db->loadEntries(result.entries, result.message);
  if (result.status == Status::Damaged) db->salvage(result);
  if (result.status == Status::Ready || result.status == Status::Damaged) db->loadBests(result), db->loadRuns(result);
  if (result.status != Status::Ready) return result;

  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_handler(raw, waitBriefly, nullptr);
  db->checkpointer_ = std::make_unique<WalCheckpointer>(file);
  sqlite3_wal_hook(raw, onWalCommit, db->checkpointer_.get());
  result.database = std::move(db);
  return result;
}

ProgressDatabase::OpenResult ProgressDatabase::read(const std::filesystem::path& file) {
  OpenResult result;
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    // Only "no such file" means nothing is stored yet; a path through a file is a problem.
    result.status = ec && ec != std::errc::no_such_file_or_directory ? Status::Unavailable : Status::Missing;
    result.message = ec ? ec.message() : "does not exist";
    return result;
  }
  // Without a log the main file holds every value, and an immutable open reads it without a
  // lock or a -shm, neither of which a read-only directory could hold. With a log, a plain
  // read-only open reads through the log and index already there.
  std::filesystem::path log = file;
  log += "-wal";
  bool hasLog = std::filesystem::exists(log, ec);
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(fileUri(file, hasLog ? "mode=ro" : "mode=ro&immutable=1").c_str(), &raw,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  std::unique_ptr<ProgressDatabase> db(new ProgressDatabase(raw));
  if (rc != SQLITE_OK) {
    result.message = raw ? db->errorMessage() : "out of memory";
  } else {
    sqlite3_busy_handler(raw, waitBriefly, nullptr);
    bool fresh = false;
    result.status = db->checkSchema(fresh, result.message);
    if (result.status == Status::Ready && !fresh) result.status = db->loadEntries(result.entries, result.message);
    if (result.status == Status::Damaged) db->salvage(result);
    if ((result.status == Status::Ready && !fresh) || result.status == Status::Damaged)
      db->loadBests(result), db->loadRuns(result);
  }
  const int failure = raw ? sqlite3_errcode(raw) & 0xff : SQLITE_NOMEM;
  if (result.status == Status::Unavailable && hasLog && failure != SQLITE_BUSY && failure != SQLITE_LOCKED) {
    // SQLite could not make or use the log's index here: read the log without one. A lock
    // means a live writer, whose files may be mid-checkpoint: that read waits for a retry.
    db.reset();
    if (auto replayed = readThroughLog(file); replayed.status != Status::Unavailable) return replayed;
  }
  return result;
}

// A log whose index cannot be made or used has no live writer (each keeps one, or holds a lock):
// the main file and the log, as they are, hold everything committed.
ProgressDatabase::OpenResult ProgressDatabase::readThroughLog(const std::filesystem::path& file) {
  OpenResult result;
  auto image = WalReplay::image(file, result.message);
  if (!image) return result;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  std::unique_ptr<ProgressDatabase> db(new ProgressDatabase(raw));
  auto* bytes = rc == SQLITE_OK ? static_cast<unsigned char*>(sqlite3_malloc64(image->size() + 1)) : nullptr;
  if (!bytes) {
    result.message = "out of memory";
    return result;
  }
  std::copy(image->begin(), image->end(), bytes);
  rc = sqlite3_deserialize(raw, "main", bytes, static_cast<sqlite3_int64>(image->size()),
                           static_cast<sqlite3_int64>(image->size() + 1),
                           SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
  if (rc != SQLITE_OK) {
    result.message = db->errorMessage();
    return result;
  }
  bool fresh = false;
  result.status = db->checkSchema(fresh, result.message);
  if (result.status == Status::Ready && !fresh) result.status = db->loadEntries(result.entries, result.message);
  if (result.status == Status::Damaged) db->salvage(result);
  if ((result.status == Status::Ready && !fresh) || result.status == Status::Damaged) db->loadBests(result), db->loadRuns(result);
  return result;
}

std::string ProgressDatabase::errorMessage() const { return sqlite3_errmsg(db_); }

ProgressDatabase::Status ProgressDatabase::statusFor(int resultCode) const {
  switch (resultCode & 0xff) {
    case SQLITE_OK: return Status::Ready;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return Status::Unusable;
    default: return Status::Unavailable;
  }
}

ProgressDatabase::Status ProgressDatabase::damagedIfUnusable(Status status) {
  return status == Status::Unusable ? Status::Damaged : status;
}

std::optional<int64_t> ProgressDatabase::queryInt(const char* sql, int& resultCode) {
  SqliteStatement statement(db_, sql);
  resultCode = statement.prepareResult();
  if (!statement.ok()) return std::nullopt;
  resultCode = statement.step();
  if (resultCode != SQLITE_ROW) return std::nullopt;
  resultCode = SQLITE_OK;
  return statement.columnInt(0);
}

bool ProgressDatabase::execute(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

ProgressDatabase::Status ProgressDatabase::checkSchema(bool& fresh, std::string& message) {
  int rc = SQLITE_OK;
  auto applicationId = queryInt("PRAGMA application_id", rc);
  auto version = applicationId ? queryInt("PRAGMA user_version", rc) : std::nullopt;
  auto objects = version ? queryInt("SELECT count(*) FROM sqlite_schema", rc) : std::nullopt;
  if (!objects) {
    Status status = statusFor(rc);
    message = status == Status::Unusable ? "is not a SQLite database (" + errorMessage() + ")" : errorMessage();
    if (status != Status::Unusable) return status;
    // A file cut short fails every read, unless told to read what is there. Should that show the
    // file is ours, it is damaged, and what it still holds is worth salvaging.
    std::string damage = errorMessage();
    if (execute("PRAGMA writable_schema = ON") && queryInt("PRAGMA application_id", rc) == kApplicationId) {
      message = "is damaged (" + damage + ")";
      return Status::Damaged;
    }
    return status;
  }
  if (*applicationId == 0 && *version == 0 && *objects == 0) {
    fresh = true;
    return Status::Ready;
  }
  if (*applicationId != kApplicationId) {
    message = "is a SQLite database of another program (application id " + hex(*applicationId) + ")";
    return Status::Unusable;
  }
  if (*version != kSchemaVersion) {
    message = "has schema version " + std::to_string(*version) + " but this game reads version " + std::to_string(kSchemaVersion);
    return Status::Unusable;
  }

  // From here on the file is known to be ours, so what it cannot give is damage.
  SqliteStatement table(db_, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'progress'");
  if (!table.ok()) {
    message = errorMessage();
    return damagedIfUnusable(statusFor(table.prepareResult()));
  }
  rc = table.step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    message = errorMessage();
    return damagedIfUnusable(statusFor(rc));
  }
  if (rc == SQLITE_DONE || table.columnText(0) != kCreateTable) {
    message = "has no progress table of the expected layout";
    return Status::Unusable;
  }

  // The file is small, so a full check costs little and catches damage that a plain read of the
  // table could miss until a later write trips over it.
  SqliteStatement check(db_, "PRAGMA quick_check");
  rc = check.ok() ? check.step() : check.prepareResult();
  if (rc != SQLITE_ROW) {
    Status status = damagedIfUnusable(statusFor(rc));
    message = status == Status::Damaged ? "is damaged (" + errorMessage() + ")" : errorMessage();
    return status;
  }
  if (std::string verdict = check.columnText(0); verdict != "ok") {
    message = "is damaged (" + oneLine(verdict) + ")";
    return Status::Damaged;
  }
  return Status::Ready;
}

ProgressDatabase::Status ProgressDatabase::configure(bool fresh, std::string& message, std::string& bestsMessage,
                                                     std::string& runsMessage) {
  // WAL: a commit is one append to the log, and a process killed mid-write leaves the last
  // committed state readable. synchronous=NORMAL: a commit does not fsync; once write() returns
  // the data is in the kernel and survives the process being killed at any moment. Only a power
  // cut or OS crash can drop the last commits (the file stays consistent). FULL would fsync on
  // every set, which stalls the 60 fps game thread for milliseconds on ordinary disks. The fsyncs
  // that remain belong to checkpoints, which run on a WalCheckpointer thread.
  int rc = SQLITE_OK;
  // A new file becomes a WAL file by rewriting its first page. Through a rollback journal, a kill
  // then would leave that journal hot, which only a writer can roll back: readers could not read
  // the file. Without one the page is written whole or not at all, as a kill leaves it.
  if (fresh && !execute("PRAGMA journal_mode = OFF")) {
    message = errorMessage();
    return statusFor(sqlite3_extended_errcode(db_));
  }
  {
    SqliteStatement journal(db_, "PRAGMA journal_mode = WAL");
    rc = journal.ok() ? journal.step() : journal.prepareResult();
    if (rc != SQLITE_ROW) {
      message = errorMessage();
      return statusFor(rc);
    }
  }
  if (!execute("PRAGMA synchronous = NORMAL")) {
    message = errorMessage();
    return Status::Unavailable;
  }
  if (fresh) {
    // Another copy of the game may have made it since the check: then both made the same.
    std::string table = kCreateTable;
    table.insert(std::string_view("CREATE TABLE ").size(), "IF NOT EXISTS ");
    std::string create = "BEGIN IMMEDIATE; " + table + "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                         "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT";
    if (!execute(create.c_str())) {
      message = errorMessage();
      rc = sqlite3_extended_errcode(db_);
      if (!sqlite3_get_autocommit(db_)) execute("ROLLBACK");
      return statusFor(rc);
    }
  }
  // Files from before bests or kept runs get their tables on the first open that can write; a
  // table of another layout under that name is renamed, not read, so it costs its own rows alone.
  for (auto [name, layout, report] : {std::tuple{"bests", kBestsTable, &bestsMessage}, {"runs", kRunsTable, &runsMessage}}) {
    if (Status status = setAsideOtherLayout(name, layout, message, *report); status != Status::Ready) return status;
    if (!execute((std::string("CREATE TABLE IF NOT EXISTS ") + layout).c_str())) {
      message = errorMessage();
      return statusFor(sqlite3_extended_errcode(db_));
    }
  }
  begin_.emplace(db_, "BEGIN IMMEDIATE", true);
  commit_.emplace(db_, "COMMIT", true);
  rollback_.emplace(db_, "ROLLBACK", true);
  upsert_.emplace(db_,
                  "INSERT INTO progress(key, value) VALUES(?1, ?2) "
                  "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                  true);
  // Joined with the row as the file holds it, which another copy of the game may have improved
  // since this one read it; a row that is not a plausible best is written over.
  const std::string plausibleRow =
      "typeof(coins) = 'integer' AND typeof(millis) = 'integer' AND typeof(health) = 'integer' AND "
      "typeof(medal) = 'integer' AND coins BETWEEN 0 AND 2147483647 AND millis BETWEEN 1 AND 2147483647 AND "
      "health BETWEEN 0 AND 2147483647 AND medal BETWEEN 0 AND " +
      std::to_string(LevelBest::kMaxMedal);
  auto joined = [&](const char* column, const char* better) {
    return std::string(column) + " = CASE WHEN " + plausibleRow + " THEN " + better + "(" + column + ", excluded." + column +
           ") ELSE excluded." + column + " END";
  };
  upsertBest_.emplace(db_,
                      "INSERT INTO bests(level, coins, millis, health, medal) VALUES(?1, ?2, ?3, ?4, ?5) "
                      "ON CONFLICT(level) DO UPDATE SET " +
                          joined("coins", "max") + ", " + joined("millis", "min") + ", " + joined("health", "max") + ", " +
                          joined("medal", "max"),
                      true);
  select_.emplace(db_, "SELECT value FROM progress WHERE key = ?1", true);
  for (auto* statement : {&*begin_, &*commit_, &*rollback_, &*upsert_, &*upsertBest_, &*select_}) {
    if (!statement->ok()) {
      message = errorMessage();
      return statusFor(statement->prepareResult());
    }
  }
  return Status::Ready;
}

ProgressDatabase::Status ProgressDatabase::setAsideOtherLayout(const char* name, const std::string& layout, std::string& message,
                                                               std::string& report) {
  std::string existing;
  {
    SqliteStatement table(db_, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    table.bind(1, name);
    if (table.ok() && table.step() == SQLITE_ROW) existing = table.columnText(0);
  }
  if (existing.empty() || existing == "CREATE TABLE " + layout) return Status::Ready;
  const std::string aside = std::string(name) + "_unreadable";
  if (!execute(("DROP TABLE IF EXISTS " + aside + "; ALTER TABLE " + name + " RENAME TO " + aside).c_str())) {
    message = errorMessage();
    return statusFor(sqlite3_extended_errcode(db_));
  }
  report = std::string("dropped the ") + name + " (their table has another layout; kept as " + aside + ")";
  return Status::Ready;
}

ProgressDatabase::Status ProgressDatabase::loadEntries(std::vector<StoredEntry>& entries, std::string& message) {
  SqliteStatement select(db_, "SELECT key, value FROM progress");
  if (!select.ok()) {
    message = errorMessage();
    return damagedIfUnusable(statusFor(select.prepareResult()));
  }
  int skipped = 0;
  int rc;
  while ((rc = select.step()) == SQLITE_ROW) {
    if (!appendEntry(select, entries)) ++skipped;
  }
  if (rc != SQLITE_DONE) {
    entries.clear();
    Status status = damagedIfUnusable(statusFor(rc));
    message = status == Status::Damaged ? "is damaged (" + errorMessage() + ")" : errorMessage();
    return status;
  }
  if (skipped > 0) message = "skipped " + std::to_string(skipped) + " entries that are neither integer nor text";
  return Status::Ready;
}

// Whatever rows can be read, each checked on its own: a best the file cannot vouch for is dropped,
// and nothing of it reaches the progress entries.
void ProgressDatabase::loadBests(OpenResult& result) {
  int exists = SQLITE_OK;
  if (queryInt("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'bests'", exists).value_or(0) == 0) return;
  if (!result.bestsMessage.empty()) return;  // set aside while opening
  SqliteStatement select(db_, "SELECT level, coins, millis, health, medal FROM bests ORDER BY level");
  if (!select.ok()) {
    result.bestsMessage = "dropped the bests: " + errorMessage();
    return;
  }
  int dropped = 0;
  int rc;
  while ((rc = select.step()) == SQLITE_ROW) {
    bool integers = true;
    for (int column = 1; column <= 4; ++column) integers = integers && select.columnType(column) == SQLITE_INTEGER;
    auto figure = [&](int column) {
      int64_t value = select.columnInt(column);
      return value < 0 || value > std::numeric_limits<int32_t>::max() ? int32_t{-1} : static_cast<int32_t>(value);
    };
    LevelBest best{select.columnType(0) == SQLITE_TEXT ? select.columnText(0) : std::string(), figure(1), figure(2), figure(3),
                   figure(4)};
    if (integers && best.plausible()) {
      result.bests.push_back(std::move(best));
    } else {
      ++dropped;
    }
  }
  if (rc != SQLITE_DONE) {
    result.bestsMessage = "dropped the bests past " + std::to_string(result.bests.size()) + ": " + errorMessage();
  } else if (dropped > 0) {
    result.bestsMessage =
        "dropped " + std::to_string(dropped) + (dropped == 1 ? " best that is" : " bests that are") + " damaged";
  }
}

// As with bests: each row checked on its own, and one that does not hold a kept run is left out
// (its id noted, for a writer to delete).
void ProgressDatabase::loadRuns(OpenResult& result) {
  int exists = SQLITE_OK;
  if (queryInt("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'runs'", exists).value_or(0) == 0) return;
  if (!result.runsMessage.empty()) return;  // set aside while opening
  SqliteStatement select(db_, "SELECT id, kind, level, outcome, coins, seconds, run FROM runs ORDER BY id");
  if (!select.ok()) {
    result.runsMessage = "dropped the kept runs: " + errorMessage();
    return;
  }
  int rc;
  while ((rc = select.step()) == SQLITE_ROW) {
    const bool typed = select.columnType(1) == SQLITE_TEXT && select.columnType(2) == SQLITE_TEXT &&
                       select.columnType(3) == SQLITE_INTEGER && select.columnType(4) == SQLITE_INTEGER &&
                       (select.columnType(5) == SQLITE_FLOAT || select.columnType(5) == SQLITE_INTEGER) &&
                       select.columnType(6) == SQLITE_BLOB;
    KeptRun run;
    run.id = select.columnInt(0);
    if (typed) {
      const int64_t outcome = select.columnInt(3), coins = select.columnInt(4);
      run.best = select.columnText(1) == "best";
      run.level = select.columnText(2);
      run.outcome = outcome >= 0 && outcome <= 2 ? int32_t(outcome) : -1;
      run.coins = coins >= 0 && coins <= std::numeric_limits<int32_t>::max() ? int32_t(coins) : -1;
      run.seconds = select.columnReal(5);
      run.bytes = select.columnBlob(6);
    }
    if (typed && run.outcome >= 0 && run.coins >= 0 && run.plausible()) {
      result.runs.push_back(std::move(run));
    } else {
      result.damagedRuns.push_back(run.id);
    }
  }
  if (rc != SQLITE_DONE) {
    result.runsMessage = "dropped the kept runs past " + std::to_string(result.runs.size()) + ": " + errorMessage();
  } else if (const size_t dropped = result.damagedRuns.size()) {
    result.runsMessage =
        "dropped " + std::to_string(dropped) + (dropped == 1 ? " kept run that is" : " kept runs that are") + " damaged";
  }
}

// Damage stops a read at the first unreadable page. Reading in key order up to there, then from
// the last key back down to the last one, gives every row outside that stretch: with one bad
// page, all but the rows on it.
void ProgressDatabase::salvage(OpenResult& result) {
  result.entries.clear();
  std::optional<std::string> lastForward;
  int rc;
  {
    SqliteStatement forward(db_, "SELECT key, value FROM progress ORDER BY key");
    rc = forward.ok() ? SQLITE_ROW : forward.prepareResult();
    while (forward.ok() && (rc = forward.step()) == SQLITE_ROW) {
      lastForward = forward.columnText(0);
      if (salvageable(forward)) appendEntry(forward, result.entries);
    }
  }
  result.salvagedAll = rc == SQLITE_DONE;
  if (result.salvagedAll) return;
  SqliteStatement backward(db_, "SELECT key, value FROM progress ORDER BY key DESC");
  while (backward.ok() && backward.step() == SQLITE_ROW) {
    if (lastForward && backward.columnText(0) <= *lastForward) break;
    if (salvageable(backward)) appendEntry(backward, result.entries);
  }
}

bool ProgressDatabase::run(SqliteStatement& statement, std::string& error) {
  int rc = statement.step();
  if (rc != SQLITE_DONE) error = errorMessage();
  statement.reset();
  return rc == SQLITE_DONE;
}

bool ProgressDatabase::write(const std::map<std::string, StoredValue>& values, const std::map<std::string, LevelBest>& bests,
                             std::string& error) {
  std::map<std::string, StoredValue> written;
  return write(
      values, [](const std::string&, const StoredValue& value, const std::optional<StoredValue>&) { return value; }, written,
      bests, error);
}

bool ProgressDatabase::write(const std::map<std::string, StoredValue>& values, const Resolve& resolve,
                             std::map<std::string, StoredValue>& written, const std::map<std::string, LevelBest>& bests,
                             const RunWrites& runs, std::vector<int64_t>& keptIds, std::string& error) {
  written.clear();
  keptIds.clear();
  if (values.empty() && bests.empty() && runs.empty()) return true;
  if (!run(*begin_, error)) return false;
  bool ok = true;
  for (const auto& [key, value] : values) {
    select_->bind(1, key);
    int rc = select_->step();
    std::optional<StoredValue> stored = rc == SQLITE_ROW ? columnValue(*select_, 0) : std::nullopt;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) error = errorMessage();
    select_->reset();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
      ok = false;
      break;
    }
    StoredValue result = resolve(key, value, stored);
    if (result != stored) {
      upsert_->bind(1, key);
      if (const auto* number = std::get_if<int32_t>(&result)) {
        upsert_->bind(2, static_cast<int64_t>(*number));
      } else {
        upsert_->bind(2, std::get<std::string>(result));
      }
      if (!run(*upsert_, error)) {
        ok = false;
        break;
      }
    }
    written.emplace(key, std::move(result));
  }
  for (auto it = bests.begin(); ok && it != bests.end(); ++it) {
    const LevelBest& best = it->second;
    upsertBest_->bind(1, best.level);
    upsertBest_->bind(2, static_cast<int64_t>(best.coins));
    upsertBest_->bind(3, static_cast<int64_t>(best.millis));
    upsertBest_->bind(4, static_cast<int64_t>(best.health));
    upsertBest_->bind(5, static_cast<int64_t>(best.medal));
    ok = run(*upsertBest_, error);
  }
  if (ok && !runs.empty()) ok = writeRuns(runs, keptIds, error);
  if (ok) ok = run(*commit_, error);
  if (!ok && !sqlite3_get_autocommit(db_)) {
    std::string ignored;
    run(*rollback_, ignored);
  }
  if (!ok) written.clear(), keptIds.clear();
  return ok;
}

// Inside write()'s transaction. A best is decided against the one the file holds now, which
// another copy of the game may have bettered since this one read it.
bool ProgressDatabase::writeRuns(const RunWrites& runs, std::vector<int64_t>& keptIds, std::string& error) {
  SqliteStatement drop(db_, "DELETE FROM runs WHERE id = ?1");
  SqliteStatement held(db_, "SELECT outcome, coins, seconds FROM runs WHERE kind = 'best' AND level = ?1");
  SqliteStatement put(db_,
                      "INSERT OR REPLACE INTO runs(kind, level, outcome, coins, seconds, run) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
  for (auto* statement : {&drop, &held, &put}) {
    if (!statement->ok()) {
      error = errorMessage();
      return false;
    }
  }
  for (int64_t id : runs.drop) {
    drop.bind(1, id);
    if (!run(drop, error)) return false;
  }
  for (const KeptRun& kept : runs.keep) {
    if (kept.best) {
      held.bind(1, kept.level);
      const int rc = held.step();
      KeptRun there;
      if (rc == SQLITE_ROW) {
        there.outcome = int32_t(held.columnInt(0));
        there.coins = int32_t(held.columnInt(1));
        there.seconds = held.columnReal(2);
      }
      held.reset();
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        error = errorMessage();
        return false;
      }
      if (rc == SQLITE_ROW && !kept.beats(there)) {
        keptIds.push_back(0);
        continue;
      }
    }
    put.bind(1, kept.best ? "best" : "last");
    put.bind(2, kept.level);
    put.bind(3, int64_t(kept.outcome));
    put.bind(4, int64_t(kept.coins));
    put.bindReal(5, kept.seconds);
    put.bindBlob(6, kept.bytes);
    if (!run(put, error)) return false;
    keptIds.push_back(sqlite3_last_insert_rowid(db_));
  }
  return true;
}

ProgressDatabase::Status ProgressDatabase::reread(OpenResult& result) {
  result.status = loadEntries(result.entries, result.message);
  if (result.status == Status::Ready) loadBests(result), loadRuns(result);
  return result.status;
}

bool ProgressDatabase::changedElsewhere() {
  int rc = SQLITE_OK;
  auto version = queryInt("PRAGMA data_version", rc);
  if (!version) return false;  // asked again at the next look
  bool changed = !dataVersion_ || *version != *dataVersion_;
  dataVersion_ = version;
  return changed;
}

}  // namespace zd
