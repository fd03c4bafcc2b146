#pragma once
// The menu/drive music: four bars of C-G-Am-F at 150 bpm with bass, off-beat chords, a lead tune and
// drums. Notes are summed into a looping buffer, so tails that ring past the last bar land on the
// first one and the loop point is inaudible.
#include <cstddef>

#include "platform/audio/MixBuffer.h"
#include "platform/audio/PcmClip.h"

namespace zd {

class MusicLoopComposer {
 public:
  static constexpr double kBeatsPerMinute = 150.0;
  static constexpr int kBars = 4;
  static constexpr int kEighthsPerBar = 8;

  static std::size_t loopFrames(int sampleRate);
  // Sums one pass of the music into `out` from startFrame on, unnormalised; tails run past the pass.
  static void renderPass(MixBuffer& out, std::size_t startFrame);
  // One pass into a looping buffer, normalised.
  static PcmClip compose(int sampleRate);
};

}  // namespace zd
