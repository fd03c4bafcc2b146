#include "platform/app/SavedStatics.h"

#include "platform/audio/Audio.h"
#include "platform/core/Boundary.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/os/AddressOpener.h"

namespace zd {

std::vector<SavedStatics::Entry>& SavedStatics::entries() {
  static std::vector<Entry> e;
  return e;
}

bool SavedStatics::add(std::string name, std::function<Restore()> save) {
  entries().push_back({std::move(name), std::move(save)});
  return true;
}

SavedStatics::Guard::Guard() {
  for (auto& e : entries()) restores_.push_back(e.save());
}

SavedStatics::Guard::~Guard() {
  for (auto it = restores_.rbegin(); it != restores_.rend(); ++it) (*it)();
}

namespace {

// The facilities' own; the engine's facades (world, clock, store…) are pointed back by
// Engine::makeCurrent.
const bool saved [[maybe_unused]] = [] {
  SavedStatics::add("log", []() -> SavedStatics::Restore { return [kept = Log::sink()] { Log::setSink(kept); }; });
  SavedStatics::add("boundary",
                    []() -> SavedStatics::Restore { return [kept = Boundary::reporter()] { Boundary::setReporter(kept); }; });
  SavedStatics::add("random", []() -> SavedStatics::Restore { return [kept = Random::save()] { Random::restore(kept); }; });
  SavedStatics::add("audio.listener", []() -> SavedStatics::Restore {
    return [kept = Audio::listenerVolume()] {
      if (Audio::listenerVolume() != kept) Audio::setListenerVolume(kept);
    };
  });
  SavedStatics::add("address.heldBack", []() -> SavedStatics::Restore {
    return [kept = AddressOpener::heldBack()] { AddressOpener::holdBack(kept); };
  });
  return true;
}();

}  // namespace

}  // namespace zd
