// Cost of a variable-rate loop on the audio thread: one mixer block (1024 stereo frames, about
// 23 ms of sound) of the engine clip resampled, gliding between rates, into the mixer's format.
#include <benchmark/benchmark.h>

#include <SDL_audio.h>

#include <memory>
#include <vector>

#include "platform/audio/ClipSynthesizer.h"
#include "platform/audio/MixerLoopVoice.h"

namespace {

void BM_EngineLoopBlock(benchmark::State& state) {
  auto clip = std::make_shared<const zd::PcmClip>(zd::ClipSynthesizer::engine());
  zd::MixerLoopVoice voice(clip, 44100, 2, AUDIO_S16SYS);
  std::vector<int16_t> block(1024 * 2);
  float rate = 1;
  for (auto _ : state) {
    rate = rate > 1.9f ? 1.0f : rate + 0.05f;  // a new rate every block, as the car speeds up
    voice.setRate(rate);
    zd::MixerLoopVoice::effect(0, block.data(), int(block.size() * sizeof(int16_t)), &voice);
    benchmark::DoNotOptimize(block.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_EngineLoopBlock);

}  // namespace
