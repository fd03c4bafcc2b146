/*
 * Writes a trace event before handing a call to the wrapped service, and wraps the receiver so
 * that the outcome is traced too. A show made while a video is up ends here: the wrapped service
 * does not see it and its receiver is not called.
 */
#include "platform/ads/TracedRewardedVideoService.h"

#include "platform/core/Services.h"

namespace zd {

namespace {
void emit(const std::string& event, nlohmann::ordered_json fields) {
  // Without current services the event is dropped, but the traced call still goes on.
  if (Services* s = Services::currentOrNull()) s->emit(event, std::move(fields));
}
}  // namespace

void TracedRewardedVideoService::initialise(const std::string& gameId, bool testMode) {
  emit("rewarded_initialise", {{"game_id", gameId}, {"test_mode", testMode}});
  inner_->initialise(gameId, testMode);
}

void TracedRewardedVideoService::show(const std::string& placementId, Receiver receiver) {
  if (inner_->isShowing()) {
    emit("rewarded_show_ignored", {{"placement", placementId}});
    return;
  }
  emit("rewarded_show", {{"placement", placementId}});
  inner_->show(placementId, [receiver = std::move(receiver)](const std::string& placement, ShowResult result) {
    // Recorded before the receiver runs, so whatever the receiver traces comes after the result.
    emit("rewarded_result", {{"placement", placement}, {"result", showResultName(result)}});
    if (receiver) receiver(placement, result);
  });
}

}  // namespace zd
