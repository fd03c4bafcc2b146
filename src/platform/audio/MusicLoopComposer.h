#pragma once
// The menu/drive music: four bars of C-G-Am-F at 150 bpm with bass, off-beat chords, a lead tune and
// drums. Notes are summed into a looping buffer, so tails that ring past the last bar land on the
// first one and the loop point is inaudible.
#include "platform/audio/PcmClip.h"

namespace zd {

class MusicLoopComposer {
 public:
  static constexpr double kBeatsPerMinute = 150.0;
  static constexpr int kBars = 4;
  static constexpr int kEighthsPerBar = 8;

  static PcmClip compose(int sampleRate);
};

}  // namespace zd
