#pragma once

namespace zd {

// How a rewarded video ended, with the values the ad networks report.
enum class ShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

constexpr const char* showResultName(ShowResult r) {
  switch (r) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
  }
  return "Failed";
}

}  // namespace zd
