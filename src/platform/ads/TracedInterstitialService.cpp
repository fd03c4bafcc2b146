/*
 * Records each call as a trace event and forwards it to the wrapped service.
 */
#include "platform/ads/TracedInterstitialService.h"

#include "platform/core/Services.h"

namespace zd {

namespace {
void emit(const std::string& event, nlohmann::ordered_json fields = nlohmann::ordered_json::object()) {
  // With no current Services the event is dropped, and the caller still forwards its call.
  if (Services* s = Services::currentOrNull()) s->emit(event, std::move(fields));
}
}  // namespace

void TracedInterstitialService::request(const std::string& adUnitId) {
  emit("ad_request", {{"ad_unit", adUnitId}});
  inner_->request(adUnitId);
}

bool TracedInterstitialService::isReady() {
  // Asked before tracing, because the answer is part of the event.
  bool ready = inner_->isReady();
  emit("ad_ready", {{"ready", ready}});
  return ready;
}

void TracedInterstitialService::display() {
  emit("ad_display");
  inner_->display();
}

}  // namespace zd
