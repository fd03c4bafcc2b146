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

  // "engine", "skid", "crash", "hit", "coin", "click", "fanfare", "failsting", "music".
  static std::span<const std::string_view> clipNames();
  static std::optional<PcmClip> make(std::string_view name);

  static PcmClip engine(int firingHz = 48);  // 1 s hum at idle, loops seamlessly; played faster for speed
  static PcmClip skid();                     // 0.5 s tyre squeal, loops seamlessly
  static PcmClip crash();                    // thud and crunch of a car hitting something hard
  static PcmClip fanfare();                  // a level won
  static PcmClip failSting();                // a level lost
  static PcmClip hit();                      // thump and splat of a car striking a zombie
  static PcmClip coin();                     // two-note pickup blip
  static PcmClip click();                    // short UI tick
  static PcmClip music();                    // 6.4 s cheerful loop, see MusicLoopComposer
};

}  // namespace zd
