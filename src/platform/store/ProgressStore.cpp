#include "platform/store/ProgressStore.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "platform/store/ProgressDatabase.h"
#include "platform/store/StoreSync.h"

namespace zd {

namespace fs = std::filesystem;

namespace {

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void writeToStderr(const std::string& message) { std::cerr << "zdrive: store: " << message << '\n'; }

fs::path withSuffix(fs::path path, const std::string& suffix) { return path += suffix; }

bool pathExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Renames the file to the first free <file>.corrupt-N, so nothing of it is lost and a fresh file
// can take its place. Its log or journal goes along: left behind, SQLite would replay it into
// the fresh file.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
  fs::path target;
  for (int n = 1;; ++n) {
    target = withSuffix(file, ".corrupt-" + std::to_string(n));
    if (!pathExists(target) && !pathExists(withSuffix(target, "-wal"))) break;
  }
  std::error_code ec;
  fs::rename(file, target, ec);
  for (const char* sidecar : {"-wal", "-journal"}) {
    fs::path from = withSuffix(file, sidecar);
    if (ec || !pathExists(from)) continue;
    std::error_code sizeError;
    if (fs::file_size(from, sizeError) == 0 && !sizeError) {
      fs::remove(from, ec);  // empty, and most likely created by our own look at the file
    } else {
      fs::rename(from, withSuffix(target, sidecar), ec);
    }
  }
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  fs::remove(withSuffix(file, "-shm"), ec);  // only an index of the log, rebuilt on open
  return target;
}

std::string valuesText(size_t count) { return std::to_string(count) + (count == 1 ? " value" : " values"); }

}  // namespace

ProgressStore::ProgressStore(fs::path file, Diagnostics diagnostics, Clock clock) : file_(std::move(file)) {
  setDiagnostics(std::move(diagnostics));
  setClock(std::move(clock));
}

ProgressStore::~ProgressStore() {
  if (pending_.empty()) return;
  flushPending();  // last chance, whatever the retry wait says
  if (!pending_.empty()) report(valuesText(pending_.size()) + " could not be saved to " + file_.string());
}

std::unique_ptr<ProgressStore> ProgressStore::open(const fs::path& dataDir, Diagnostics diagnostics, Clock clock) {
  std::unique_ptr<ProgressStore> store(new ProgressStore(dataDir / kFileName, std::move(diagnostics), std::move(clock)));
  store->connect();
  return store;
}

std::unique_ptr<ProgressStore> ProgressStore::inMemory() {
  return std::unique_ptr<ProgressStore>(new ProgressStore({}, {}, {}));
}

void ProgressStore::setDiagnostics(Diagnostics diagnostics) {
  diagnostics_ = diagnostics ? std::move(diagnostics) : Diagnostics(writeToStderr);
}

void ProgressStore::setClock(Clock clock) {
  clock_ = clock ? std::move(clock) : Clock(steadySeconds);
  if (failing_) retryDue_ = clock_() + kRetryIntervalSeconds;
}

int32_t ProgressStore::getInt(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const auto* number = std::get_if<int32_t>(&it->second);
  return number ? *number : 0;
}

std::string ProgressStore::getString(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  const auto* text = std::get_if<std::string>(&it->second);
  return text ? *text : std::string();
}

bool ProgressStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void ProgressStore::setInt(const std::string& key, int32_t value) { set(key, value); }

void ProgressStore::setString(const std::string& key, const std::string& value) { set(key, value); }

std::vector<StoredEntry> ProgressStore::entries() const {
  std::vector<StoredEntry> all;
  all.reserve(values_.size());
  for (const auto& [key, value] : values_) all.push_back({key, value});
  return all;
}

void ProgressStore::set(const std::string& key, StoredValue value) {
  auto [it, inserted] = values_.try_emplace(key, value);
  bool changed = inserted || it->second != value;
  if (changed) it->second = value;
  // An unchanged value is already on disk or pending, so setting it every frame costs no write.
  if (changed && !file_.empty()) {
    pending_.insert_or_assign(key, it->second);
    if (!failing_) flushPending();
  }
  if (observer_) observer_(key, it->second);
}

void ProgressStore::retryPending() {
  if (!failing_ || clock_() < retryDue_) return;
  flushPending();
}

bool ProgressStore::connect() {
  std::error_code ec;
  if (fs::path dir = file_.parent_path(); !dir.empty()) fs::create_directories(dir, ec);
  if (ec) {
    noteFailure("cannot create " + file_.parent_path().string() + ": " + ec.message());
    return false;
  }
  auto result = ProgressDatabase::open(file_);
  if (result.status == ProgressDatabase::Status::Unusable) {
    std::string error;
    auto aside = moveAside(file_, error);
    if (!aside) {
      noteFailure(file_.string() + " " + result.message + " and cannot be moved aside: " + error);
      return false;
    }
    report(file_.string() + " " + result.message + "; moved it to " + aside->string() + " and started afresh");
    result = ProgressDatabase::open(file_);
  }
  if (result.status != ProgressDatabase::Status::Ready) {
    noteFailure("cannot open " + file_.string() + ": " + result.message);
    return false;
  }
  if (!result.message.empty()) report(file_.string() + ": " + result.message);
  // When the file only becomes readable late in a run, what was set meanwhile wins.
  for (auto& entry : result.entries) values_.try_emplace(std::move(entry.key), std::move(entry.value));
  database_ = std::move(result.database);
  return true;
}

void ProgressStore::flushPending() {
  if (!database_ && !connect()) return;
  std::string error;
  if (!database_->write(pending_, error)) {
    noteFailure("cannot save to " + file_.string() + ": " + error);
    return;
  }
  size_t written = pending_.size();
  pending_.clear();
  StoreSync::committed(file_);
  if (failing_ && problemReported_) report("saving works again; wrote " + valuesText(written));
  failing_ = false;
  problemReported_ = false;
}

void ProgressStore::noteFailure(const std::string& problem) {
  failing_ = true;
  retryDue_ = clock_() + kRetryIntervalSeconds;
  if (problemReported_) return;
  problemReported_ = true;
  report(problem + "; keeping progress in memory and retrying");
}

}  // namespace zd
