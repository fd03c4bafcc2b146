#pragma once
// One sound started on a headless device, as it goes into the trace.
#include <string>

namespace zd {

struct SoundPlay {
  std::string clip;  // clip name, e.g. "hit"
  float volume = 1;  // as requested: a one-shot's volume scale or a loop's volume, not clamped
  bool looping = false;
  bool operator==(const SoundPlay&) const = default;
};

}  // namespace zd
