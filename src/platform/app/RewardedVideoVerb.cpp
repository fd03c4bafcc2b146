// The script verb `video finish|skip|fail`: ends the rewarded video on the screen with that
// result, so a headless run chooses how the player's video ends.
#include <string>

#include "platform/ads/HouseRewardedVideoCard.h"
#include "platform/app/Engine.h"
#include "platform/app/InputScript.h"
#include "platform/core/Log.h"

namespace zd {

namespace {

bool resultOf(const std::string& word, ShowResult& result) {
  if (word == "finish") return result = ShowResult::Finished, true;
  if (word == "skip") return result = ShowResult::Skipped, true;
  if (word == "fail") return result = ShowResult::Failed, true;
  return false;
}

bool check(const InputScript::Action& a, std::string& error) {
  ShowResult r;
  if (!resultOf(a.args[0], r)) return error = "video needs finish, skip or fail", false;
  return true;
}

void run(Engine& e, const InputScript::Action& a, InputScript&) {
  ShowResult r = ShowResult::Failed;
  resultOf(a.args[0], r);
  e.runs.heard({InputEvent::Kind::VideoEnd, false, int(r)});
  RunRecorder::Mute inside(e.runs);
  if (!HouseRewardedVideoCard::endShowing(e.world, r))
    Diagnostics::error("script line " + std::to_string(a.line) + ": no rewarded video is showing");
}

const bool registered [[maybe_unused]] = InputScript::registerVerb({"video", 1, 1, run, check});

}  // namespace

}  // namespace zd
