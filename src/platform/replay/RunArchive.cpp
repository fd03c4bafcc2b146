#include "platform/replay/RunArchive.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/NumberText.h"
#include "platform/replay/RunCodec.h"
#include "platform/store/ProgressStore.h"

namespace zd {

namespace {

KeptRun rowOf(const Run& run) {
  KeptRun row;
  row.level = run.level;
  row.outcome = int32_t(run.outcome);
  row.coins = run.coins;
  row.seconds = double(run.seconds);
  row.bytes = RunCodec::encode(run);
  return row;
}

Run::Outcome outcomeOf(int32_t value) {
  return value == int32_t(Run::Outcome::Win)    ? Run::Outcome::Win
         : value == int32_t(Run::Outcome::Fail) ? Run::Outcome::Fail
                                                : Run::Outcome::Quit;
}

}  // namespace

static_assert(KeptRun::kWin == int32_t(Run::Outcome::Win));

RunArchive::RunArchive(ProgressStore& store, Diagnostics diagnostics) : store_(store), diagnostics_(std::move(diagnostics)) {}

void RunArchive::report(const std::string& message) const {
  if (diagnostics_)
    diagnostics_(message);
  else
    std::fprintf(stderr, "zdrive: %s\n", message.c_str());
}

void RunArchive::keep(const Run& run) { store_.keepRun(rowOf(run), run.outcome == Run::Outcome::Win); }

std::vector<RunArchive::Entry> RunArchive::list() const {
  std::vector<Entry> out;
  for (const KeptRun& row : store_.keptRuns())
    out.push_back({row.id, row.level, outcomeOf(row.outcome), row.coins, row.seconds, row.best});
  return out;
}

std::optional<Run> RunArchive::find(const std::string& which) {
  const std::vector<KeptRun>& rows = store_.keptRuns();
  auto row = rows.end();
  if (which == "last") {
    auto newest = std::find_if(rows.rbegin(), rows.rend(), [](const KeptRun& r) { return !r.best; });
    if (newest != rows.rend()) row = std::prev(newest.base());
  } else if (which.starts_with("best:")) {
    row = std::find_if(rows.begin(), rows.end(), [&](const KeptRun& r) { return r.best && r.level == which.substr(5); });
  } else if (auto id = NumberText::whole(which, 1, INT64_MAX)) {
    row = std::find_if(rows.begin(), rows.end(), [&](const KeptRun& r) { return r.id == *id; });
  }
  if (row == rows.end()) return std::nullopt;
  RunCodec::Decoded d = RunCodec::decode(std::string_view(reinterpret_cast<const char*>(row->bytes.data()), row->bytes.size()));
  if (d.run) return std::move(d.run);
  const int64_t id = row->id;
  report("runs: run " + std::to_string(id) + " is damaged (" + d.error + "); dropped");
  store_.dropRun(id);
  return std::nullopt;
}

}  // namespace zd
