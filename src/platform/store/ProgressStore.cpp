#include "platform/store/ProgressStore.h"
#include "platform/core/DiagnosticText.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <variant>

#include "platform/store/ProgressDatabase.h"
#include "platform/store/StoreSync.h"
#include "platform/store/StoredKeys.h"

namespace zd {

namespace fs = std::filesystem;

namespace {

double steadySeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

void writeToStderr(const std::string& message) { Diagnostics::error("store: " + message); }

// The folder comes from the player (--data-dir, XDG_DATA_HOME): shown escaped.
std::string shown(const std::filesystem::path& file) { return DiagnosticText::path(file.string()); }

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

// Writes what was salvaged from a damaged file into a store file of its own, closed and without a
// log, so that one rename puts it in the damaged file's place: a kill at any moment leaves either
// the damaged file where it was or the salvaged one ready.
bool stageSalvage(const fs::path& staged, const std::vector<StoredEntry>& entries, const std::vector<LevelBest>& bests,
                  const std::vector<KeptRun>& runs, std::string& error) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(withSuffix(staged, suffix), ec);  // cut short before
  {
    auto result = ProgressDatabase::open(staged);
    if (result.status != ProgressDatabase::Status::Ready) {
      error = result.message;
      return false;
    }
    std::map<std::string, StoredValue> values;
    for (const auto& entry : entries) values.emplace(entry.key, entry.value);
    std::map<std::string, LevelBest> byLevel;
    for (const auto& best : bests) byLevel.emplace(best.level, best);
    std::map<std::string, StoredValue> written;
    std::vector<int64_t> keptIds;
    auto asGiven = [](const std::string&, const StoredValue& value, const std::optional<StoredValue>&) { return value; };
    if (!result.database->write(values, asGiven, written, byLevel, {runs, {}}, keptIds, error)) return false;
  }  // closing copies the log into the file and removes it
  if (pathExists(withSuffix(staged, "-wal"))) {
    error = "its log was left over";
    return false;
  }
  return true;
}

// A number changed since its provisional first value carries that change over to the saved value:
// 10 coins earned on top of a 2000 default while the file was unreadable add 10 to the saved total.
// True when the saved value changed.
bool addChangeSince(const StoredValue& first, const StoredValue& now, StoredValue& saved) {
  const auto* from = std::get_if<int32_t>(&first);
  const auto* to = std::get_if<int32_t>(&now);
  auto* base = std::get_if<int32_t>(&saved);
  if (!from || !to || !base || *from == *to) return false;
  const int64_t sum = int64_t(*base) + int64_t(*to) - int64_t(*from);
  saved =
      static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  return true;
}

std::string valuesText(size_t count) { return std::to_string(count) + (count == 1 ? " value" : " values"); }

}  // namespace

ProgressStore::ProgressStore(fs::path file, Diagnostics diagnostics, Clock clock) : file_(std::move(file)) {
  setDiagnostics(std::move(diagnostics));
  setClock(std::move(clock));
}

ProgressStore::~ProgressStore() {
  if (!file_.empty()) StoreSync::attach(nullptr);
  if (!flush()) report(valuesText(pendingCount()) + " could not be saved to " + shown(file_));
}

bool ProgressStore::flush() {
  if (hasPendingWrites()) save();
  return !hasPendingWrites();
}

std::unique_ptr<ProgressStore> ProgressStore::open(const fs::path& dataDir, Diagnostics diagnostics, Clock clock) {
  std::unique_ptr<ProgressStore> store(new ProgressStore(dataDir / kFileName, std::move(diagnostics), std::move(clock)));
  store->flushPending();  // connects; writes what was taken over from a damaged file
  StoreSync::attach(store.get());
  if (StoreSync::sharedByCopy()) store->database_.reset();  // the file is the page's until the next exchange
  return store;
}

void ProgressStore::save() {
  if (StoreSync::sharedByCopy()) {
    StoreSync::requestExchange();
  } else {
    flushPending();
  }
}

bool ProgressStore::exchange() {
  std::error_code ec;
  const auto stamp = fs::last_write_time(file_, ec);
  if (!hasPendingWrites() && !ec && stamp == exchanged_) return false;  // nothing new on either side
  const bool writing = hasPendingWrites();
  flushPending();     // opening takes in what the shared copy holds; the write goes on top of it
  database_.reset();  // closing folds the log into the file, which the page copies whole
  exchanged_ = fs::last_write_time(file_, ec);
  return writing;
}

std::unique_ptr<ProgressStore> ProgressStore::inMemory() { return std::unique_ptr<ProgressStore>(new ProgressStore({}, {}, {})); }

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

std::optional<LevelBest> ProgressStore::best(const std::string& level) const {
  auto it = bests_.find(level);
  if (it == bests_.end()) return std::nullopt;
  return it->second;
}

std::vector<LevelBest> ProgressStore::bests() const {
  std::vector<LevelBest> all;
  all.reserve(bests_.size());
  for (const auto& [level, best] : bests_) all.push_back(best);
  return all;
}

bool ProgressStore::recordBest(const LevelBest& finish) {
  auto [it, inserted] = bests_.try_emplace(finish.level, finish);
  const LevelBest joined = inserted ? finish : it->second.joinedWith(finish);
  if (!inserted && joined == it->second) return false;
  it->second = joined;
  if (!file_.empty()) {
    pendingBests_.insert_or_assign(finish.level, joined);
    if (!failing_) save();
  }
  return true;
}

void ProgressStore::set(const std::string& key, StoredValue value) {
  auto [it, inserted] = values_.try_emplace(key, value);
  bool changed = inserted || it->second != value;
  if (changed) it->second = value;
  // An unchanged value is already on disk or pending, so setting it every frame costs no write.
  if (changed && !file_.empty()) {
    if (inserted && !stored_.count(key)) {
      provisional_.emplace(key, value);  // set not knowing what the file holds: another copy may have written it
    } else if (!std::holds_alternative<int32_t>(value)) {
      provisional_.erase(key);  // a text set over one the game has seen: a real change, newest wins
    }
    pending_.insert_or_assign(key, it->second);
    if (!failing_) save();
  }
  if (observer_) observer_(key, it->second);
}

void ProgressStore::retryPending() {
  if (!failing_ || clock_() < retryDue_) return;
  save();
}

void ProgressStore::refreshFromFile() {
  const bool shared = !file_.empty() && StoreSync::sharedByCopy();
  if (!shared && !database_) return;  // while failing, the retry reads the file when it opens it
  if (const double now = clock_(); now >= refreshDue_) {
    refreshDue_ = now + kRefreshIntervalSeconds;
  } else {
    return;
  }
  if (shared) return StoreSync::requestExchange();
  if (!database_->changedElsewhere()) return;
  ProgressDatabase::OpenResult saved;
  if (database_->reread(saved) != ProgressDatabase::Status::Ready) return;
  fold(saved.entries);
  mergeBests(saved.bests, false);
  mergeRuns(saved.runs, saved.damagedRuns, false);
  if (!droppedRuns_.empty()) save();
}

bool ProgressStore::connect() {
  std::error_code ec;
  if (fs::path dir = file_.parent_path(); !dir.empty()) fs::create_directories(dir, ec);
  if (ec) {
    noteFailure("cannot create " + shown(file_.parent_path()) + ": " + ec.message());
    return false;
  }
  const fs::path staged = withSuffix(file_, ".salvage");
  // Killed between setting a damaged file aside and putting the salvaged one in its place.
  if (!pathExists(file_) && pathExists(staged)) fs::rename(staged, file_, ec);
  auto result = ProgressDatabase::open(file_);
  if (result.status == ProgressDatabase::Status::Unusable || result.status == ProgressDatabase::Status::Damaged) {
    const bool damaged = result.status == ProgressDatabase::Status::Damaged;
    std::string error;
    bool salvageStaged = damaged && stageSalvage(staged, result.entries, result.bests, result.runs, error);
    auto aside = moveAside(file_, error);
    if (!aside) {
      noteFailure(shown(file_) + " " + result.message + " and cannot be moved aside: " + error);
      return false;
    }
    std::string done = "moved it to " + shown(*aside) + " and started afresh";
    if (damaged) {
      done = (result.salvagedAll ? "salvaged all " + valuesText(result.entries.size())
                                 : "salvaged " + valuesText(result.entries.size()) + " (the rest could not be read)") +
             " into a fresh file and moved the damaged one to " + shown(*aside);
      if (salvageStaged) fs::rename(staged, file_, ec);
      if (!salvageStaged || ec) {  // then written to the fresh file by the caller
        merge(result.entries, true);
        mergeBests(result.bests, true);
        mergeRuns(result.runs, {}, true);
      }
    }
    report(shown(file_) + " " + result.message + "; " + done);
    if (!result.bestsMessage.empty()) report(shown(file_) + ": " + result.bestsMessage);
    if (!result.runsMessage.empty()) report(shown(file_) + ": " + result.runsMessage);
    result = ProgressDatabase::open(file_);
  }
  if (result.status != ProgressDatabase::Status::Ready) {
    std::string problem = "cannot open " + shown(file_) + ": " + result.message;
    // A read-only directory or file: the saved values can still be played with.
    if (auto saved = savedValuesRead_ ? ProgressDatabase::OpenResult{} : ProgressDatabase::read(file_);
        saved.status == ProgressDatabase::Status::Ready || saved.status == ProgressDatabase::Status::Damaged) {
      savedValuesRead_ = true;
      problem = shown(file_) + (saved.status == ProgressDatabase::Status::Damaged ? " " + saved.message + " and" : "") +
                " can only be read (" + result.message + "); serving its " + valuesText(saved.entries.size());
      fold(saved.entries);
      mergeBests(saved.bests, false);
      mergeRuns(saved.runs, {}, false);  // a file that can only be read keeps its damage
      if (!saved.bestsMessage.empty()) report(shown(file_) + ": " + saved.bestsMessage);
      if (!saved.runsMessage.empty()) report(shown(file_) + ": " + saved.runsMessage);
    }
    noteFailure(problem);
    return false;
  }
  if (!result.message.empty()) report(shown(file_) + ": " + result.message);
  if (!result.bestsMessage.empty()) report(shown(file_) + ": " + result.bestsMessage);
  if (!result.runsMessage.empty()) report(shown(file_) + ": " + result.runsMessage);
  fold(result.entries);
  mergeBests(result.bests, false);
  mergeRuns(result.runs, result.damagedRuns, false);
  database_ = std::move(result.database);
  database_->changedElsewhere();  // the entries just read are the current ones
  return true;
}

// Values salvaged from a damaged file, for the fresh one.
void ProgressStore::merge(std::vector<StoredEntry>& saved, bool unwritten) {
  for (auto& [key, value] : saved) {
    auto first = provisional_.extract(key);
    if (!first && pending_.count(key)) continue;  // changed this run: newer than the file
    const bool changed = first && addChangeSince(first.mapped(), values_.at(key), value);
    if (unwritten || changed) {
      pending_.insert_or_assign(key, value);
    } else {
      pending_.erase(key);
    }
    values_.insert_or_assign(std::move(key), std::move(value));
  }
}

// Takes in what the file holds now, each pending change kept on top of it.
void ProgressStore::fold(std::vector<StoredEntry>& saved) {
  std::vector<std::string> conflicts;
  for (auto& [key, value] : saved) {
    if (auto pending = pending_.find(key); pending != pending_.end()) {
      StoredValue mine = resolve(key, pending->second, value, conflicts);
      provisional_.erase(key);  // from now on its change counts from the value just read
      if (mine == value) {
        pending_.erase(pending);
      } else {
        pending->second = mine;
      }
      values_.insert_or_assign(key, std::move(mine));
    } else {
      values_.insert_or_assign(key, value);
    }
    stored_.insert_or_assign(std::move(key), std::move(value));
  }
  reportConflicts(conflicts);
}

StoredValue ProgressStore::resolve(const std::string& key, const StoredValue& mine, const std::optional<StoredValue>& stored,
                                   std::vector<std::string>& conflicts) const {
  if (!stored) return mine;
  // Set without knowing the file's value: most likely a default, which gives way to it.
  if (auto first = provisional_.find(key); first != provisional_.end()) {
    StoredValue saved = *stored;
    addChangeSince(first->second, mine, saved);
    return saved;
  }
  auto base = stored_.find(key);
  if (base == stored_.end() || base->second == *stored) return mine;  // nobody else changed it
  // Another copy of the game changed it since this one last looked.
  if (mine == base->second) return *stored;
  if (std::holds_alternative<std::string>(mine)) return mine;  // newest wins
  if (StoredValue sum = *stored; StoredKeys::changesByAmount(key) && addChangeSince(base->second, mine, sum)) return sum;
  if (mine != *stored) conflicts.push_back(key);
  return *stored;
}

void ProgressStore::reportConflicts(const std::vector<std::string>& keys) {
  if (keys.empty() || elsewhereReported_) return;
  elsewhereReported_ = true;
  std::string names;
  for (const auto& key : keys) names += (names.empty() ? "" : ", ") + key;
  report(shown(file_) + ": the game is open elsewhere and changed " + names +
         " there; keeping what it stored rather than writing over it");
}

// A best is a set of records: the saved one and this run's join figure by figure, whichever
// came first, and the join is written when it differs from what the file holds.
void ProgressStore::mergeBests(const std::vector<LevelBest>& saved, bool unwritten) {
  for (const auto& best : saved) {
    auto [it, inserted] = bests_.try_emplace(best.level, best);
    if (!inserted) it->second = it->second.joinedWith(best);
    if (unwritten || it->second != best) {
      pendingBests_.insert_or_assign(best.level, it->second);
    } else {
      pendingBests_.erase(best.level);
    }
  }
}

bool ProgressStore::keepRun(const KeptRun& run, bool asBest) {
  KeptRun last = run;
  last.id = 0;
  last.best = false;
  KeptRun best = last;
  best.best = true;
  if (asBest) {
    auto kept = std::find_if(runs_.begin(), runs_.end(), [&](const KeptRun& r) { return r.sameSlot(best); });
    asBest = kept == runs_.end() || best.beats(*kept);
  }
  for (const KeptRun* row : {&last, &best}) {
    if (row == &best && !asBest) continue;
    placeRun(*row);
    if (file_.empty()) continue;
    std::erase_if(pendingRuns_, [&](const KeptRun& r) { return r.sameSlot(*row); });
    pendingRuns_.push_back(*row);
  }
  if (!file_.empty() && !failing_) save();
  return asBest;
}

void ProgressStore::dropRun(int64_t id) {
  if (id == 0 || !std::erase_if(runs_, [&](const KeptRun& r) { return r.id == id; })) return;
  if (file_.empty() || savedValuesRead_) return;  // a file that can only be read keeps it
  droppedRuns_.push_back(id);
  if (!failing_) save();
}

// The newest of a slot goes last, so that a level's last run is the last of its kind.
void ProgressStore::placeRun(const KeptRun& run) {
  std::erase_if(runs_, [&](const KeptRun& r) { return r.sameSlot(run); });
  runs_.push_back(run);
}

// The file's rows, then each run kept here and not yet written on top, unless the file holds a
// better best by now. Rows the file holds damaged are deleted with the next write.
void ProgressStore::mergeRuns(const std::vector<KeptRun>& saved, const std::vector<int64_t>& damaged, bool unwritten) {
  runs_ = saved;
  for (int64_t id : damaged)
    if (std::find(droppedRuns_.begin(), droppedRuns_.end(), id) == droppedRuns_.end()) droppedRuns_.push_back(id);
  std::erase_if(
      runs_, [&](const KeptRun& r) { return std::find(droppedRuns_.begin(), droppedRuns_.end(), r.id) != droppedRuns_.end(); });
  if (unwritten) {
    for (KeptRun run : runs_) {
      run.id = 0;
      pendingRuns_.push_back(std::move(run));
    }
    for (auto& run : runs_) run.id = 0;
    return;
  }
  std::erase_if(pendingRuns_, [&](const KeptRun& pending) {
    auto there = std::find_if(runs_.begin(), runs_.end(), [&](const KeptRun& r) { return r.sameSlot(pending); });
    const bool beaten = pending.best && there != runs_.end() && !pending.beats(*there);
    if (!beaten) placeRun(pending);
    return beaten;
  });
}

void ProgressStore::flushPending() {
  if (!database_ && !connect()) return;
  std::string error;
  std::vector<std::string> conflicts;
  std::map<std::string, StoredValue> written;
  auto resolveHere = [&](const std::string& key, const StoredValue& mine, const std::optional<StoredValue>& stored) {
    return resolve(key, mine, stored, conflicts);
  };
  std::vector<int64_t> keptIds;
  if (!database_->write(pending_, resolveHere, written, pendingBests_, {pendingRuns_, droppedRuns_}, keptIds, error)) {
    noteFailure("cannot save to " + shown(file_) + ": " + error);
    return;
  }
  for (size_t i = 0; i < pendingRuns_.size() && i < keptIds.size(); ++i) {
    const KeptRun& kept = pendingRuns_[i];
    auto row = std::find_if(runs_.begin(), runs_.end(), [&](const KeptRun& r) { return r.id == 0 && r.sameSlot(kept); });
    if (row == runs_.end()) continue;
    if (keptIds[i] != 0) {
      row->id = keptIds[i];
    } else {
      runs_.erase(row);  // the file's best beats it: read back with the next change seen
    }
  }
  for (auto& [key, value] : written) {
    provisional_.erase(key);
    values_.insert_or_assign(key, value);
    stored_.insert_or_assign(key, std::move(value));
  }
  const size_t count = pendingCount();
  pending_.clear();
  pendingBests_.clear();
  pendingRuns_.clear();
  droppedRuns_.clear();
  reportConflicts(conflicts);
  if (failing_ && problemReported_) report("saving works again" + (count ? "; wrote " + valuesText(count) : ""));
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
