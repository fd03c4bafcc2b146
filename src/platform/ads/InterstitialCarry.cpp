// A replay meets the level with the interstitial where the recording left it: a card asked for
// before the level (by the boot object) is ready at the same moment, so a pause shows it alike.
#include "platform/ads/Ads.h"
#include "platform/replay/RunCarry.h"

namespace zd {

namespace {

const bool carried [[maybe_unused]] = RunCarry::add({"ads.interstitial",
                                                     [](Services&) -> std::optional<StoredValue> {
                                                       std::string state = Ads::interstitial().carriedState();
                                                       if (state.empty()) return std::nullopt;
                                                       return StoredValue(std::move(state));
                                                     },
                                                     [](Services&, const StoredValue& v) {
                                                       if (auto* s = std::get_if<std::string>(&v))
                                                         Ads::interstitial().restoreState(*s);
                                                     }});

}  // namespace

}  // namespace zd
