#pragma once
// Builds every sound clip of the game from code, so no audio asset has to be shipped or downloaded.
// Output is deterministic: the same bytes on every run.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/audio/PcmClip.h"

namespace zd {

class ClipSynthesizer {
 public:
  static constexpr int kSampleRate = 44100;

  // "engine", "hit", "coin", "click", "music".
  static std::span<const std::string_view> clipNames();
  static std::optional<PcmClip> make(std::string_view name);

  static PcmClip engine();  // 1 s idle hum, loops seamlessly
  static PcmClip hit();     // thump and splat of a car striking a zombie
  static PcmClip coin();    // two-note pickup blip
  static PcmClip click();   // short UI tick
  static PcmClip music();   // 6.4 s cheerful loop, see MusicLoopComposer
};

}  // namespace zd
