#include "platform/store/ProgressDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <limits>
#include <thread>

namespace zd {

namespace {

// STRICT with an ANY column keeps integers and text exactly as bound; the CHECK keeps other
// programs from storing anything the game cannot read back.
constexpr const char* kCreateTable =
    "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL CHECK("
    "typeof(value) = 'text' OR (typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)"
    ")) STRICT, WITHOUT ROWID";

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

// A checkpoint only completes in a gap between writes. Should writes come without one, or the
// background checkpoints keep failing, the game thread checkpoints itself rather than let the
// log grow without bound.
constexpr int kInlineCheckpointFrames = 8000;

// Other connections take the write lock for microseconds now and then: a reader, our own
// checkpointer included, that catches the log header mid-update locks it to read it again. Wait
// that out. A real lock holder, like another program writing, keeps it far longer; the game
// thread must not wait for that, and retryPending() tries again later.
int waitBriefly(void*, int attempts) {
  constexpr int kMaxAttempts = 20;  // a millisecond or two in all
  if (attempts >= kMaxAttempts) return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(50));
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
  checkpointer_.reset();
  sqlite3_close(db_);  // as the last connection, checkpoints and removes the log
}

ProgressDatabase::OpenResult ProgressDatabase::open(const std::filesystem::path& file) {
  OpenResult result;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  std::unique_ptr<ProgressDatabase> db(new ProgressDatabase(raw));  // closes raw even when opening failed
  if (rc != SQLITE_OK) {
    result.message = raw ? db->errorMessage() : "out of memory";
    return result;
  }
  sqlite3_busy_handler(raw, waitBriefly, nullptr);
  // Until the file is known to be ours, closing must not checkpoint a foreign WAL into it.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  bool fresh = false;
  result.status = db->checkSchema(fresh, result.message);
  if (result.status == Status::Ready) result.status = db->configure(fresh, result.message);
  if (result.status == Status::Ready) result.status = db->loadEntries(result.entries, result.message);
  if (result.status != Status::Ready) return result;

  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  db->checkpointer_ = std::make_unique<WalCheckpointer>(file);
  sqlite3_wal_hook(raw, onWalCommit, db->checkpointer_.get());
  result.database = std::move(db);
  return result;
}

std::string ProgressDatabase::errorMessage() const { return sqlite3_errmsg(db_); }

ProgressDatabase::Status ProgressDatabase::statusFor(int resultCode) const {
  switch (resultCode & 0xff) {
    case SQLITE_OK:
      return Status::Ready;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return Status::Unusable;
    default:
      return Status::Unavailable;
  }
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
    message = "has schema version " + std::to_string(*version) + " but this game reads version " +
              std::to_string(kSchemaVersion);
    return Status::Unusable;
  }

  SqliteStatement table(db_, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'progress'");
  if (!table.ok()) {
    message = errorMessage();
    return statusFor(table.prepareResult());
  }
  rc = table.step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    message = errorMessage();
    return statusFor(rc);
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
    Status status = statusFor(rc);
    message = status == Status::Unusable ? "is damaged (" + errorMessage() + ")" : errorMessage();
    return status;
  }
  if (std::string verdict = check.columnText(0); verdict != "ok") {
    message = "is damaged (" + oneLine(verdict) + ")";
    return Status::Unusable;
  }
  return Status::Ready;
}

ProgressDatabase::Status ProgressDatabase::configure(bool fresh, std::string& message) {
  // WAL: a commit is one append to the log, and a process killed mid-write leaves the last
  // committed state readable. synchronous=NORMAL: a commit does not fsync; once write() returns
  // the data is in the kernel and survives the process being killed at any moment. Only a power
  // cut or OS crash can drop the last commits (the file stays consistent). FULL would fsync on
  // every set, which stalls the 60 fps game thread for milliseconds on ordinary disks. The fsyncs
  // that remain belong to checkpoints, which run on a WalCheckpointer thread.
  int rc = SQLITE_OK;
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
    std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable + "; PRAGMA application_id = " +
                         std::to_string(kApplicationId) + "; PRAGMA user_version = " +
                         std::to_string(kSchemaVersion) + "; COMMIT";
    if (!execute(create.c_str())) {
      message = errorMessage();
      rc = sqlite3_extended_errcode(db_);
      if (!sqlite3_get_autocommit(db_)) execute("ROLLBACK");
      return statusFor(rc);
    }
  }
  begin_.emplace(db_, "BEGIN IMMEDIATE", true);
  commit_.emplace(db_, "COMMIT", true);
  rollback_.emplace(db_, "ROLLBACK", true);
  upsert_.emplace(db_,
                  "INSERT INTO progress(key, value) VALUES(?1, ?2) "
                  "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                  true);
  for (auto* statement : {&*begin_, &*commit_, &*rollback_, &*upsert_}) {
    if (!statement->ok()) {
      message = errorMessage();
      return statusFor(statement->prepareResult());
    }
  }
  return Status::Ready;
}

ProgressDatabase::Status ProgressDatabase::loadEntries(std::vector<StoredEntry>& entries, std::string& message) {
  SqliteStatement select(db_, "SELECT key, value FROM progress");
  if (!select.ok()) {
    message = errorMessage();
    return statusFor(select.prepareResult());
  }
  int skipped = 0;
  int rc;
  while ((rc = select.step()) == SQLITE_ROW) {
    std::string key = select.columnText(0);
    int type = select.columnType(1);
    int64_t number = type == SQLITE_INTEGER ? select.columnInt(1) : 0;
    if (type == SQLITE_TEXT) {
      entries.push_back({std::move(key), select.columnText(1)});
    } else if (type == SQLITE_INTEGER && number >= std::numeric_limits<int32_t>::min() &&
               number <= std::numeric_limits<int32_t>::max()) {
      entries.push_back({std::move(key), static_cast<int32_t>(number)});
    } else {
      ++skipped;
    }
  }
  if (rc != SQLITE_DONE) {
    entries.clear();
    message = errorMessage();
    return statusFor(rc);
  }
  if (skipped > 0) message = "skipped " + std::to_string(skipped) + " entries that are neither integer nor text";
  return Status::Ready;
}

bool ProgressDatabase::run(SqliteStatement& statement, std::string& error) {
  int rc = statement.step();
  if (rc != SQLITE_DONE) error = errorMessage();
  statement.reset();
  return rc == SQLITE_DONE;
}

bool ProgressDatabase::write(const std::map<std::string, StoredValue>& values, std::string& error) {
  if (values.empty()) return true;
  if (!run(*begin_, error)) return false;
  bool written = true;
  for (const auto& [key, value] : values) {
    upsert_->bind(1, key);
    if (const auto* number = std::get_if<int32_t>(&value)) {
      upsert_->bind(2, static_cast<int64_t>(*number));
    } else {
      upsert_->bind(2, std::get<std::string>(value));
    }
    if (!run(*upsert_, error)) {
      written = false;
      break;
    }
  }
  if (written) written = run(*commit_, error);
  if (!written && !sqlite3_get_autocommit(db_)) {
    std::string ignored;
    run(*rollback_, ignored);
  }
  return written;
}

}  // namespace zd
