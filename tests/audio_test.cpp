#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/audio/AudioDeviceFactory.h"
#include "platform/audio/ClipStats.h"
#include "platform/audio/ClipSynthesizer.h"
#include "platform/audio/LoopResampler.h"
#include "platform/audio/MixBuffer.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/audio/MixerLoopVoice.h"
#include "platform/audio/MusicLoopComposer.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/audio/WavFile.h"

using namespace zd;
namespace fs = std::filesystem;

namespace {

uint16_t u16At(const std::vector<uint8_t>& b, std::size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }
uint32_t u32At(const std::vector<uint8_t>& b, std::size_t at) { return u16At(b, at) | (uint32_t(u16At(b, at + 2)) << 16); }
std::string tagAt(const std::vector<uint8_t>& b, std::size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }
void putU16(std::vector<uint8_t>& b, std::size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void putU32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
  putU16(b, at, uint16_t(v));
  putU16(b, at + 2, uint16_t(v >> 16));
}

// Eight interleaved samples make four stereo frames. Both ends of the 16-bit range are among them,
// so a sign or clamping mistake would show.
PcmClip stereoClip() { return PcmClip{22050, 2, {0, 1, -1, 32767, -32768, 12345, -12345, 7}}; }

PcmClip sineClip(double cycles, std::size_t frames) {
  std::vector<float> v(frames);
  for (std::size_t i = 0; i < frames; ++i)
    v[i] = 0.5f * float(std::sin(2 * std::numbers::pi * cycles * double(i) / double(frames)));
  return PcmClip::fromMono(v, 44100);
}

// A scratch directory per test, removed afterwards.
class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test and process id together keep tests that run at the same time out of each other's
    // directory.
    dir_ = fs::temp_directory_path() /
           (std::string("zdrive_audio_") + info->test_suite_name() + "_" + info->name() + "_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void writeClip(const std::string& name, const PcmClip& clip) {
    // A failed ASSERT here leaves just this helper; the test that called it goes on.
    ASSERT_TRUE(WavFile::write(AudioDevice::clipPath(dir_, name), clip));
  }
  void writeGameClips() {
    for (std::string_view name : ClipSynthesizer::clipNames()) writeClip(std::string(name), *ClipSynthesizer::make(name));
  }

  fs::path dir_;
};

}  // namespace

// ---------------------------------------------------------------- WAV files

TEST(WavFile, EncodesCanonicalHeader) {
  struct Case {
    PcmClip clip;
    uint16_t blockAlign;
  } cases[] = {
      {PcmClip{44100, 1, {1, -2, 3}}, 2},
      {stereoClip(), 4},
  };
  for (const auto& c : cases) {
    const auto bytes = WavFile::encode(c.clip);
    const uint32_t dataBytes = uint32_t(c.clip.samples.size() * 2);
    ASSERT_EQ(bytes.size(), 44 + dataBytes);
    EXPECT_EQ(tagAt(bytes, 0), "RIFF");
    EXPECT_EQ(u32At(bytes, 4), 36 + dataBytes);
    EXPECT_EQ(tagAt(bytes, 8), "WAVE");
    EXPECT_EQ(tagAt(bytes, 12), "fmt ");
    EXPECT_EQ(u32At(bytes, 16), 16u);
    EXPECT_EQ(u16At(bytes, 20), 1u);  // PCM
    EXPECT_EQ(u16At(bytes, 22), c.clip.channels);
    EXPECT_EQ(u32At(bytes, 24), uint32_t(c.clip.sampleRate));
    EXPECT_EQ(u32At(bytes, 28), uint32_t(c.clip.sampleRate) * c.blockAlign);
    EXPECT_EQ(u16At(bytes, 32), c.blockAlign);
    EXPECT_EQ(u16At(bytes, 34), 16u);
    EXPECT_EQ(tagAt(bytes, 36), "data");
    EXPECT_EQ(u32At(bytes, 40), dataBytes);
    EXPECT_EQ(int16_t(u16At(bytes, 44)), c.clip.samples[0]);
    EXPECT_EQ(int16_t(u16At(bytes, 46)), c.clip.samples[1]);
  }
}

class WavFileOnDisk : public ScratchDir {};

TEST_F(WavFileOnDisk, RoundTripsThroughAFile) {
  // The last clip has no samples at all: an empty data chunk is a valid file and must come back as
  // an empty clip, not as an error.
  for (const PcmClip& clip : {PcmClip{44100, 1, {0, 32767, -32768, 5, -5}}, stereoClip(), PcmClip{8000, 1, {}}}) {
    const fs::path path = dir_ / "clip.wav";
    ASSERT_TRUE(WavFile::write(path, clip));
    std::string error;
    const auto back = WavFile::read(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->sampleRate, clip.sampleRate);
    EXPECT_EQ(back->channels, clip.channels);
    EXPECT_EQ(back->frameCount(), clip.frameCount());
    EXPECT_EQ(back->samples, clip.samples);
  }
}

TEST(WavFile, DecodeSkipsOtherChunksAndTheirPadding) {
  const PcmClip clip = stereoClip();
  auto bytes = WavFile::encode(clip);
  // An odd-sized LIST chunk (plus its pad byte) between "fmt " and "data", as editors write them.
  const std::vector<uint8_t> list{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Offset 36 is the end of the 12-byte RIFF header and the 24-byte format chunk. The inserted
  // chunk declares 3 bytes but occupies 4, so a reader that ignores the padding would look for the
  // next chunk one byte early.
  bytes.insert(bytes.begin() + 36, list.begin(), list.end());
  // The outer size has to grow with the insertion: 60 + 12 bytes, less 8, gives 64.
  putU32(bytes, 4, uint32_t(bytes.size() - 8));
  std::string error;
  const auto back = WavFile::decode(bytes, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, clip);
}

TEST(WavFile, DecodeRejectsWhatItCannotPlay) {
  const auto good = WavFile::encode(stereoClip());
  auto with = [&](auto change) {
    auto b = good;
    change(b);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "RIFF"},
      {"not RIFF", with([](auto& b) { b[0] = 'X'; }), "RIFF"},
      {"float samples", with([](auto& b) { putU16(b, 20, 3); }), "PCM"},
      {"8-bit", with([](auto& b) { putU16(b, 34, 8); }), "16-bit"},
      {"three channels", with([](auto& b) { putU16(b, 22, 3); }), "stereo"},
      {"zero rate", with([](auto& b) { putU32(b, 24, 0); }), "sample rate"},
      {"data runs past the end", with([](auto& b) { b.resize(b.size() - 2); }), "past the end"},
      {"partial frame", with([](auto& b) {
         putU32(b, 40, 6);
         b.resize(44 + 6);
       }),
       "partial frame"},
      {"no data chunk", with([](auto& b) { b.resize(36); }), "no data"},
      {"data before format", with([](auto& b) { b[12] = 'x'; }), "before format"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(WavFile::decode(c.bytes, &error)) << c.what;
    EXPECT_THAT(error, ::testing::HasSubstr(c.reason)) << c.what;
  }
}

TEST(WavFile, ReadingAMissingFileSaysWhich) {
  std::string error;
  EXPECT_FALSE(WavFile::read("/nonexistent/zdrive/x.wav", &error));
  EXPECT_THAT(error, ::testing::HasSubstr("/nonexistent/zdrive/x.wav"));
}

// ---------------------------------------------------------------- measuring clips

TEST(ClipStats, MeasuresLevelsAndClipping) {
  // A square wave stays at its full level throughout, so peak and RMS are both 0.5.
  const PcmClip square = PcmClip::fromMono(std::vector<float>{0.5f, -0.5f, 0.5f, -0.5f}, 44100);
  const ClipStats s = ClipStats::measure(square);
  EXPECT_NEAR(s.peak, 0.5, 1e-4);
  EXPECT_NEAR(s.rms, 0.5, 1e-4);
  EXPECT_EQ(s.railSamples, 0u);
  // 1.5 and -3.0 lie outside full scale and end up at the limits, while 0.2 does not, hence two
  // samples.
  EXPECT_EQ(ClipStats::measure(PcmClip::fromMono(std::vector<float>{1.5f, 0.2f, -3.0f}, 44100)).railSamples, 2u);
}

TEST(ClipStats, SeamCatchesJumpsAndKinks) {
  struct Case {
    double cycles;
    bool seamless;
  } cases[] = {
      {10.0, true},
      {10.25, false},  // ends at the crest, restarts at zero: a jump
      {10.5, false},   // ends falling through zero, restarts rising: a kink
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClipStats::measure(sineClip(c.cycles, 4410)).seamless(), c.seamless) << c.cycles << " cycles";
}

TEST(MixBuffer, LoopingBufferWrapsTailsOntoItsStart) {
  MixBuffer loop(8, 44100, true), once(8, 44100, false);
  for (MixBuffer* b : {&loop, &once}) {
    b->add(2, 0.25f);
    // Frame 10 of an 8-frame loop lands on frame 2 and adds to what is there: 0.25 + 0.5 = 0.75.
    // Without looping it is dropped.
    b->add(8 + 2, 0.5f);
    // Frame 29 passes the end three times and must still land on 29 mod 8 = 5, so a single
    // subtraction of the length would not do.
    b->add(3 * 8 + 5, 0.125f);
  }
  EXPECT_FLOAT_EQ(loop.at(2), 0.75f);
  EXPECT_FLOAT_EQ(loop.at(5), 0.125f);
  EXPECT_FLOAT_EQ(once.at(2), 0.25f);
  EXPECT_FLOAT_EQ(once.at(5), 0.0f);
}

// ---------------------------------------------------------------- variable-rate loops

namespace {

// The resampler keeps its position and glide between calls, so successive renders continue one
// sound.
std::vector<float> renderMono(LoopResampler& r, std::size_t frames) {
  std::vector<float> out(frames);
  r.render(out.data(), frames, 1);
  return out;
}

// Counts one crossing per cycle. A tone that starts at zero has no negative sample before its
// first rise, so 100 cycles give 99, which is why callers allow a difference of one.
int upwardCrossings(const std::vector<float>& v) {
  int n = 0;
  for (std::size_t i = 1; i < v.size(); ++i) n += v[i - 1] < 0 && v[i] >= 0;
  return n;
}

// Largest |x[n+1] - x[n]| and |x[n+1] - 2 x[n] + x[n-1]|: a jump shows in the first, a kink in the second.
std::pair<double, double> roughness(const std::vector<float>& v) {
  // The results are absolute, so they mean something only beside those of a known clean tone. Too
  // few samples for a difference give 0.
  double step = 0, curve = 0;
  for (std::size_t i = 1; i < v.size(); ++i) step = std::max(step, double(std::abs(v[i] - v[i - 1])));
  for (std::size_t i = 1; i + 1 < v.size(); ++i) curve = std::max(curve, double(std::abs(v[i + 1] - 2 * v[i] + v[i - 1])));
  return {step, curve};
}

}  // namespace

TEST(LoopResampler, RateOneIsTheClipAndRateTwoIsAnOctaveUpInHalfTheTime) {
  const auto tone = std::make_shared<const PcmClip>(sineClip(100, 44100));  // 1 s of 100 Hz
  PcmClip slowClip = sineClip(100, 44100);
  // Changing the rate without touching the samples stretches the clip: at a 44100 Hz output each
  // clip sample lasts two frames, so one pass takes 88200.
  slowClip.sampleRate = 22050;  // the same samples recorded at half the rate: 50 Hz over 2 s
  const auto slow = std::make_shared<const PcmClip>(slowClip);
  struct Case {
    std::shared_ptr<const PcmClip> clip;
    float rate;
    int cyclesPerSecond;
    std::size_t loopFrames;  // output frames one pass of the clip takes
  } cases[] = {
      {tone, 1.0f, 100, 44100}, {tone, 2.0f, 200, 22050}, {tone, 0.5f, 50, 88200},
      {tone, 4.0f, 400, 11025}, {slow, 1.0f, 50, 88200},  {slow, 2.0f, 100, 44100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.clip->sampleRate) + " Hz clip at rate " + std::to_string(c.rate));
    LoopResampler r(c.clip, 44100, c.rate);
    const std::vector<float> second = renderMono(r, 44100);
    EXPECT_NEAR(upwardCrossings(second), c.cyclesPerSecond, 1);
    // A fresh resampler is needed, because the first one has already rendered a full second and
    // may stand anywhere in the loop.
    LoopResampler pass(c.clip, 44100, c.rate);
    renderMono(pass, c.loopFrames);
    EXPECT_NEAR(pass.position(), 0.0, 1e-6) << "one pass ends where the loop starts";
    if (c.rate == 1.0f && c.clip == tone) {
      // At rate 1, with clip and output both at 44100 Hz, every output frame falls on a clip
      // sample, so nothing is interpolated and the values must match. The step of 997 takes a
      // sample here and there.
      for (std::size_t i = 0; i < 44100; i += 997) EXPECT_FLOAT_EQ(second[i], float(tone->samples[i]) / 32768.0f) << i;
    }
  }
}

// A rate change between two buffers glides: the wave neither jumps nor kinks at the change, the
// rate gets there within a quarter of a second, and the loop's end runs into its start at any rate.
TEST(LoopResampler, ARateChangeGlidesWithoutAClick) {
  const auto tone = std::make_shared<const PcmClip>(sineClip(100, 44100));
  LoopResampler r(tone, 44100);
  std::vector<float> heard = renderMono(r, 30000);
  // This sets a target and no more: the rate in force changes while frames are rendered, so it
  // still reads 1 on the next line. The 30000 frames after that last about 0.68 s, longer than the
  // glide.
  r.setRate(2.0f);
  EXPECT_FLOAT_EQ(r.rate(), 1.0f);
  const std::vector<float> after = renderMono(r, 30000);  // crosses the loop's end too
  EXPECT_FLOAT_EQ(r.rate(), 2.0f);
  heard.insert(heard.end(), after.begin(), after.end());

  LoopResampler atTwo(tone, 44100, 2.0f);
  // The pure tone at rate 2 is the yardstick, as it is the fastest wave in the glide and so has
  // the largest steps and curves. The gliding sound may exceed it by a small margin at most.
  const auto [toneStep, toneCurve] = roughness(renderMono(atTwo, 44100));
  const auto [step, curve] = roughness(heard);
  EXPECT_LE(step, toneStep * 1.01);
  EXPECT_LE(curve, toneCurve * 1.05);

  // What a rate taken at once does, for comparison: the kink is many times the tone's own curve.
  LoopResampler sudden(tone, 44100);
  // 30000 frames are about 68.03 cycles of 441 frames, just past a zero crossing, where the wave
  // is steepest. Doubling its slope there gives a clear kink, which also proves that the
  // measurement can see one.
  std::vector<float> jump = renderMono(sudden, 30000);
  sudden.jumpToRate(2.0f);
  const std::vector<float> jumped = renderMono(sudden, 100);
  jump.insert(jump.end(), jumped.begin(), jumped.end());
  EXPECT_GT(roughness(jump).second, toneCurve * 4);

  // The mixer asks for blocks of any size: cut anywhere, the sound is the same.
  LoopResampler pieces(tone, 44100);
  std::vector<float> joined = renderMono(pieces, 30000);
  pieces.setRate(2.0f);
  // The block sizes add up to the same 30000 frames. The comparison below is exact, so the glide
  // has to advance per frame and not per block.
  for (std::size_t n : {1u, 37u, 512u, 4096u, 25354u}) {
    const std::vector<float> part = renderMono(pieces, n);
    joined.insert(joined.end(), part.begin(), part.end());
  }
  ASSERT_EQ(joined.size(), heard.size());
  EXPECT_EQ(joined, heard);
}

TEST(LoopResampler, RatesOutsideTheRangeAreClamped) {
  const auto tone = std::make_shared<const PcmClip>(sineClip(100, 4410));
  struct Case {
    float asked, kept;
  } cases[] = {
      {0.0f, LoopResampler::kMinRate},
      {-3.0f, LoopResampler::kMinRate},
      {100.0f, LoopResampler::kMaxRate},
      {std::numeric_limits<float>::quiet_NaN(), 1.0f},
      {1.25f, 1.25f},
  };
  for (const auto& c : cases) {
    LoopResampler r(tone, 44100);
    r.jumpToRate(c.asked);
    EXPECT_FLOAT_EQ(r.rate(), c.kept) << c.asked;
    EXPECT_NO_THROW(renderMono(r, 10000));
  }
  LoopResampler empty(std::make_shared<const PcmClip>(), 44100);
  EXPECT_THAT(renderMono(empty, 8), ::testing::Each(0.0f));
}

// What the mixer channel gets: the clip in the output's format, on every channel, at the rate the
// game asked for from the first block on.
TEST(MixerLoopVoice, WritesTheResampledClipInTheOutputFormat) {
  const auto tone = std::make_shared<const PcmClip>(sineClip(100, 44100));
  MixerLoopVoice voice(tone, 44100, 2, AUDIO_S16SYS);
  voice.setRate(2.0f);
  // Filled with a value that the effect has to overwrite, not mix into; leftovers of 1234 would
  // fail the comparison.
  std::vector<int16_t> block(2 * 512, 1234);
  // The length is given in bytes, here 2 channels × 512 frames × 2 bytes = 2048.
  MixerLoopVoice::effect(0, block.data(), int(block.size() * sizeof(int16_t)), &voice);
  for (std::size_t f = 0; f < 512; f += 37) {
    SCOPED_TRACE(f);
    EXPECT_EQ(block[2 * f], block[2 * f + 1]);
    // At rate 2 output frame f reads clip frame 2f, already in the first block, so there is no
    // glide at the start. One step of difference allows for rounding.
    EXPECT_NEAR(block[2 * f], tone->samples[2 * f], 1);
  }
  MixerLoopVoice floats(tone, 44100, 1, AUDIO_F32SYS);
  std::vector<float> out(256, 9.0f);
  MixerLoopVoice::effect(0, out.data(), int(out.size() * sizeof(float)), &floats);
  // The rate was left alone here, so frame 100 is clip sample 100, scaled to the range of
  // floating-point output.
  EXPECT_NEAR(out[100], float(tone->samples[100]) / 32768.0f, 1e-6);
}

// ---------------------------------------------------------------- generated clips

TEST(ClipSynthesizer, EveryClipHasSensibleLengthAndLevel) {
  struct Case {
    std::string_view name;
    double minSeconds, maxSeconds;
    bool loops;
  } cases[] = {
      {"engine", 0.5, 4.0, true},   {"skid", 0.2, 2.0, true},       {"crash", 0.3, 1.0, false},
      {"hit", 0.15, 0.8, false},    {"coin", 0.15, 0.8, false},     {"click", 0.01, 0.1, false},
      {"fanfare", 0.8, 3.0, false}, {"failsting", 0.6, 3.0, false}, {"music", 3.0, 12.0, true},
  };
  std::vector<std::string_view> covered;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    covered.push_back(c.name);
    const auto clip = ClipSynthesizer::make(c.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sampleRate, ClipSynthesizer::kSampleRate);
    EXPECT_EQ(clip->channels, 1);
    const ClipStats s = ClipStats::measure(*clip);
    EXPECT_GE(s.seconds, c.minSeconds);
    EXPECT_LE(s.seconds, c.maxSeconds);
    EXPECT_GT(s.rms, 0.05);  // clearly audible: above -26 dBFS
    EXPECT_GT(s.peak, 0.5);
    EXPECT_LT(s.peak, 0.95);  // headroom, so nothing is clipped at full scale
    EXPECT_EQ(s.railSamples, 0u);
    if (c.loops) {
      EXPECT_TRUE(s.seamless()) << "seam step " << s.loopStep << " vs " << s.typicalStep << ", curvature " << s.loopCurvature
                                << " vs " << s.typicalCurvature;
    } else {
      // A one-shot starts and ends at silence, so neither edge clicks.
      EXPECT_LT(s.firstSample, 0.01);
      EXPECT_LT(s.lastSample, 0.01);
    }
  }
  EXPECT_THAT(covered, ::testing::UnorderedElementsAreArray(ClipSynthesizer::clipNames()));
  EXPECT_FALSE(ClipSynthesizer::make("nope"));
}

// The level at the seam is hidden under the downbeat's hi-hat, so check the construction instead: the
// loop must be exactly one period of the music played on and on, tails of the last bar included.
TEST(MusicLoopComposer, LoopIsOnePeriodOfContinuousPlayback) {
  constexpr int kRate = 8000;  // enough for the comparison, and quick
  const std::size_t period = MusicLoopComposer::loopFrames(kRate);
  const PcmClip loop = MusicLoopComposer::compose(kRate);
  ASSERT_EQ(loop.frameCount(), period);
  // Three passes are laid one after another without wrapping. The middle one holds its own notes
  // and the tails running over from the first, which is what the loop must contain after folding
  // its own tails onto its start.
  MixBuffer continuous(3 * period, kRate, false);
  for (std::size_t pass = 0; pass < 3; ++pass) MusicLoopComposer::renderPass(continuous, pass * period);
  // Bring the middle pass to the loop's level; compose() normalises its peak.
  float peak = 0;
  // The peak is taken from the middle pass alone, since the first lacks incoming tails and would
  // give a different level.
  for (std::size_t i = 0; i < period; ++i) peak = std::max(peak, std::abs(continuous.at(period + i)));
  ASSERT_GT(peak, 0.0f);
  int worst = 0;
  for (std::size_t i = 0; i < period; ++i) {
    // The loudest sample becomes 0.8 × 32767, rounded to 26214. Rounding at slightly different
    // points explains the two steps allowed below.
    const int expected = int(std::lround(continuous.at(period + i) / peak * 0.8f * 32767));
    worst = std::max(worst, std::abs(expected - loop.samples[i]));
  }
  EXPECT_LE(worst, 2) << "largest difference in 16-bit steps";
}

// Each side is synthesised separately, so anything noise-like in a clip must repeat exactly. The
// comparison with the files on disk depends on this.
TEST(ClipSynthesizer, OutputIsTheSameBytesEveryTime) {
  for (std::string_view name : ClipSynthesizer::clipNames())
    EXPECT_EQ(WavFile::encode(*ClipSynthesizer::make(name)), WavFile::encode(*ClipSynthesizer::make(name))) << name;
}

// The build ran make_clips in another process: its files must be this code's clips, byte for byte.
TEST(ClipSynthesizer, BuildGeneratedEveryClipTheGameLooksFor) {
  for (std::string_view name : ClipSynthesizer::clipNames()) {
    const fs::path path = AudioDevice::clipPath(AudioDeviceFactory::defaultClipDir(), std::string(name));
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    // The stream-buffer iterators take raw bytes and skip no whitespace. The braces keep the line
    // from being read as a function declaration.
    const std::vector<uint8_t> onDisk{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(onDisk, WavFile::encode(*ClipSynthesizer::make(name))) << path;
  }
}

// ---------------------------------------------------------------- headless device

class RecordingDevice : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    writeClip("hit", ClipSynthesizer::hit());
    writeClip("engine", ClipSynthesizer::click());  // contents do not matter here
  }
  RecordingAudioDevice makeDevice() {
    return RecordingAudioDevice(
        dir_, {[this](const SoundPlay& p) { plays_.push_back(p); }, [this](float v) { listenerSets_.push_back(v); }});
  }
  std::vector<SoundPlay> plays_;
  std::vector<float> listenerSets_;
};

TEST_F(RecordingDevice, LoadsOnlyClipsThatExist) {
  RecordingAudioDevice device = makeDevice();
  const ClipId hit = device.loadClip("hit");
  const ClipId engine = device.loadClip("engine");
  EXPECT_NE(hit, kNoClip);
  EXPECT_NE(engine, kNoClip);
  EXPECT_NE(hit, engine);
  // Loading a name again gives the id it already has, so callers may load freely and compare ids.
  EXPECT_EQ(device.loadClip("hit"), hit);
  EXPECT_EQ(device.loadClip("missing"), kNoClip);
  EXPECT_EQ(device.loadClip(""), kNoClip);
}

TEST_F(RecordingDevice, ReportsEachSoundAsRequested) {
  RecordingAudioDevice device = makeDevice();
  const ClipId hit = device.loadClip("hit");
  const ClipId engine = device.loadClip("engine");
  device.playOneShot(hit, 15.5f);
  device.playOneShot(hit, 0.25f);
  const LoopHandle loop = device.startLoop(engine, 0.4f);
  device.playOneShot(kNoClip, 1.0f);
  // An id that was never handed out is treated like the no-clip id: neither plays nor is reported,
  // so the list below holds three entries.
  device.playOneShot(42, 1.0f);
  EXPECT_EQ(device.startLoop(kNoClip, 1.0f), kNoLoop);
  EXPECT_NE(loop, kNoLoop);
  // Volumes are reported as requested, 15.5 included; this device does not clamp them to what a
  // mixer could play.
  EXPECT_THAT(plays_, ::testing::ElementsAre(SoundPlay{"hit", 15.5f, false}, SoundPlay{"hit", 0.25f, false},
                                             SoundPlay{"engine", 0.4f, true}));
}

TEST_F(RecordingDevice, KeepsLoopState) {
  RecordingAudioDevice device = makeDevice();
  const ClipId engine = device.loadClip("engine");
  const LoopHandle a = device.startLoop(engine, 0.4f);
  // Two loops of one clip are separate, each with its own handle, volume and rate.
  const LoopHandle b = device.startLoop(engine, 0.8f);
  EXPECT_NE(a, b);
  device.setLoopVolume(a, 0.1f);
  EXPECT_FLOAT_EQ(device.loopVolume(a), 0.1f);
  EXPECT_FLOAT_EQ(device.loopVolume(b), 0.8f);
  device.stopLoop(a);
  // Stopping twice is allowed and must not touch the other loop.
  device.stopLoop(a);
  EXPECT_FALSE(device.loopPlaying(a));
  EXPECT_TRUE(device.loopPlaying(b));
  device.setLoopVolume(a, 0.9f);  // a stopped loop stays stopped
  device.setLoopRate(a, 1.5f);
  EXPECT_FALSE(device.loopPlaying(a));
  // A stopped loop reports rate 0, so the change made after stopping it left no trace.
  EXPECT_FLOAT_EQ(device.loopRate(a), 0.0f);
  EXPECT_FLOAT_EQ(device.loopRate(b), 1.0f);  // as recorded until told otherwise
  device.setLoopRate(b, 1.5f);
  EXPECT_FLOAT_EQ(device.loopRate(b), 1.5f);
  EXPECT_FALSE(device.loopPlaying(kNoLoop));
}

TEST_F(RecordingDevice, ListenerVolumeIsClampedAndReportedOnEverySet) {
  RecordingAudioDevice device = makeDevice();
  EXPECT_FLOAT_EQ(device.listenerVolume(), 1.0f);
  struct Case {
    float set, stored;
  } cases[] = {
      {0.5f, 0.5f},
      {0.5f, 0.5f},
      {0.0f, 0.0f},
      {1.0f, 1.0f},
      {1.7f, 1.0f},
      {-0.2f, 0.0f},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  std::vector<float> expected;
  for (const auto& c : cases) {
    device.setListenerVolume(c.set);
    EXPECT_FLOAT_EQ(device.listenerVolume(), c.stored) << c.set;
    expected.push_back(c.stored);
  }
  EXPECT_EQ(listenerSets_, expected);
}

// ---------------------------------------------------------------- SDL_mixer device

TEST(MixerAudioDevice, ChannelVolumeMultipliesAndClamps) {
  struct Case {
    float volume, listener;
    int expected;
  } cases[] = {
      {1.0f, 1.0f, MIX_MAX_VOLUME},
      {0.5f, 1.0f, 64},
      {15.5f, 1.0f, MIX_MAX_VOLUME},
      {15.5f, 0.05f, 99},  // the product, not each factor, is clamped
      {0.5f, 0.5f, 32},
      {1.0f, 0.0f, 0},
      {15.5f, 0.0f, 0},
      {-1.0f, 1.0f, 0},
      {1.0f, 3.0f, MIX_MAX_VOLUME},
      {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MixerAudioDevice::channelVolume(c.volume, c.listener), c.expected) << c.volume << " x " << c.listener;
}

class MixerDevice : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    writeGameClips();
    // SDL reads this when audio is opened, so it has to be set before that. Setting it for each
    // test also undoes the unknown driver name that one of them puts here.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // Mixer volume of every channel that is playing, sorted.
  static std::vector<int> playingVolumes() {
    std::vector<int> volumes;
    // An argument of -1 makes both mixer calls queries: the channel count and the volumes are read
    // and left as they are.
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
      if (Mix_Playing(ch)) volumes.push_back(Mix_Volume(ch, -1));
    std::sort(volumes.begin(), volumes.end());
    return volumes;
  }
};

TEST_F(MixerDevice, PlaysOneShotsAndLoopsUnderTheListenerVolume) {
  std::string error;
  auto device = MixerAudioDevice::open(dir_, &error);
  ASSERT_TRUE(device) << error;
  const ClipId music = device->loadClip("music");
  const ClipId engine = device->loadClip("engine");
  ASSERT_NE(music, kNoClip);
  ASSERT_NE(engine, kNoClip);
  EXPECT_EQ(device->loadClip("music"), music);
  EXPECT_EQ(device->loadClip("missing"), kNoClip);

  device->playOneShot(music, 15.5f);  // 6.4 s long: still playing while the test looks
  const LoopHandle loop = device->startLoop(engine, 0.5f);
  ASSERT_NE(loop, kNoLoop);
  EXPECT_TRUE(device->loopPlaying(loop));
  EXPECT_EQ(device->channelsPlaying(), 2);
  // The loop gives 0.5 × 128 = 64, and the one-shot is capped at 128.
  EXPECT_THAT(playingVolumes(), ::testing::ElementsAre(64, MIX_MAX_VOLUME));

  device->setListenerVolume(0.25f);
  // The loop falls to 0.5 × 0.25 × 128 = 16. The one-shot's product is still 3.875, so it stays at
  // the cap, which means that the device must remember the volume asked for and not the capped
  // one.
  EXPECT_THAT(playingVolumes(), ::testing::ElementsAre(16, MIX_MAX_VOLUME));
  device->setListenerVolume(0.0f);
  EXPECT_THAT(playingVolumes(), ::testing::ElementsAre(0, 0));
  // Changed while muted: the channel stays at 0, but the new volume is kept and takes effect when
  // the listener volume returns.
  device->setLoopVolume(loop, 1.0f);
  device->playOneShot(music, 1.0f);
  EXPECT_THAT(playingVolumes(), ::testing::ElementsAre(0, 0, 0));  // muted means muted, new sounds too
  device->setListenerVolume(1.0f);
  EXPECT_FLOAT_EQ(device->listenerVolume(), 1.0f);
  EXPECT_THAT(playingVolumes(), ::testing::ElementsAre(MIX_MAX_VOLUME, MIX_MAX_VOLUME, MIX_MAX_VOLUME));

  device->setLoopRate(loop, 1.7f);
  EXPECT_FLOAT_EQ(device->loopRate(loop), 1.7f);
  device->stopLoop(loop);
  EXPECT_FALSE(device->loopPlaying(loop));
  EXPECT_FLOAT_EQ(device->loopRate(loop), 0.0f);
  // The two one-shots of the long clip remain; stopping the loop must free its channel alone.
  EXPECT_EQ(device->channelsPlaying(), 2);
  device->stopLoop(loop);
  device->playOneShot(kNoClip, 1.0f);
  EXPECT_EQ(device->startLoop(kNoClip, 1.0f), kNoLoop);
  EXPECT_EQ(device->channelsPlaying(), 2);
}

TEST_F(MixerDevice, MoreSoundsThanChannelsGrowTheMixerAndKeepVolumes) {
  auto device = MixerAudioDevice::open(dir_);
  ASSERT_TRUE(device);
  const LoopHandle loop = device->startLoop(device->loadClip("engine"), 0.5f);
  const ClipId music = device->loadClip("music");
  // 40 one-shots and the loop need 41 channels, far more than the 8 that SDL_mixer starts with. No
  // sound may be refused or cut off to make room.
  for (int i = 0; i < 40; ++i) device->playOneShot(music, 0.25f);
  EXPECT_EQ(device->channelsPlaying(), 41);
  // Setting the listener volume again makes the device work out every channel anew, so a volume
  // lost or mixed up while growing would show in the counts: 40 at 0.25 × 128 = 32 and one at 64.
  device->setListenerVolume(1.0f);
  const std::vector<int> volumes = playingVolumes();
  EXPECT_EQ(std::count(volumes.begin(), volumes.end(), 32), 40);
  EXPECT_EQ(std::count(volumes.begin(), volumes.end(), 64), 1);  // the loop from before the growth
  EXPECT_TRUE(device->loopPlaying(loop));
}

// An output unplugged and another plugged in: the mixer opens again, and a loop that was playing
// sounds on the new output under the same handle, at its volume and rate; one that was stopped
// stays so. Another output going changes nothing.
TEST_F(MixerDevice, LoopsPlayingWhenTheOutputGoesResumeOnTheNextOne) {
  auto device = MixerAudioDevice::open(dir_);
  ASSERT_TRUE(device);
  const LoopHandle engine = device->startLoop(device->loadClip("engine"), 0.5f);
  const LoopHandle stopped = device->startLoop(device->loadClip("music"), 1.0f);
  device->stopLoop(stopped);
  device->playOneShot(device->loadClip("music"), 0.25f);
  device->setListenerVolume(0.5f);
  device->setLoopRate(engine, 1.5f);
  ASSERT_EQ(device->channelsPlaying(), 2);

  ASSERT_NE(device->outputDevice(), 0u);
  device->outputChanged(false, device->outputDevice() + 1);
  device->outputChanged(true, 0);
  EXPECT_EQ(device->channelsPlaying(), 2) << "another output went: nothing starts again";

  device->outputChanged(false, device->outputDevice());
  device->outputChanged(true, 0);
  EXPECT_TRUE(device->loopPlaying(engine));
  EXPECT_FLOAT_EQ(device->loopRate(engine), 1.5f) << "at the pitch it had";
  EXPECT_FALSE(device->loopPlaying(stopped));
  EXPECT_EQ(device->channelsPlaying(), 1) << "the loop again, not the one-shot";
  EXPECT_THAT(playingVolumes(), ::testing::ElementsAre(32));
  device->setLoopVolume(engine, 1.0f);
  EXPECT_THAT(playingVolumes(), ::testing::ElementsAre(64)) << "the handle still reaches it";
  const LoopHandle next = device->startLoop(device->loadClip("engine"), 1.0f);
  EXPECT_NE(next, engine);
  device->stopLoop(engine);
  EXPECT_EQ(device->channelsPlaying(), 1);
}

TEST_F(MixerDevice, OnlyOneDeviceOwnsTheMixer) {
  auto first = MixerAudioDevice::open(dir_);
  ASSERT_TRUE(first);
  std::string error;
  EXPECT_FALSE(MixerAudioDevice::open(dir_, &error));
  EXPECT_THAT(error, ::testing::HasSubstr("already open"));
  // Destroying the device must close the mixer completely, or the next open would be refused as
  // well.
  first.reset();
  EXPECT_TRUE(MixerAudioDevice::open(dir_));
}

TEST_F(MixerDevice, WithoutAnOutputTheGameRunsSilently) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  std::string error;
  // Opening the mixer directly reports the failure to its caller, whereas the factory below turns
  // the same failure into a silent device.
  EXPECT_FALSE(MixerAudioDevice::open(dir_, &error));
  EXPECT_FALSE(error.empty());

  ::testing::internal::CaptureStderr();
  auto device = AudioDeviceFactory::openSpeakers(dir_);
  // Fetching the text also ends the capture, so messages from the checks that follow reach the
  // terminal.
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(device);
  EXPECT_THAT(said, ::testing::HasSubstr("continuing without sound"));
  const ClipId hit = device->loadClip("hit");
  // The silent device still loads clips and keeps loop and volume state, so the game needs no
  // separate path for a machine without sound.
  EXPECT_NE(hit, kNoClip);
  device->playOneShot(hit, 2.0f);
  const LoopHandle loop = device->startLoop(device->loadClip("engine"), 1.0f);
  EXPECT_TRUE(device->loopPlaying(loop));
  device->setListenerVolume(0.3f);
  EXPECT_FLOAT_EQ(device->listenerVolume(), 0.3f);
}

TEST_F(MixerDevice, OpenSpeakersUsesTheMixerWhenThereIsAnOutput) {
  auto device = AudioDeviceFactory::openSpeakers(dir_);
  // The factory returns the common device type, and the silent fallback would pass a plain null
  // check; the cast tells the two apart.
  EXPECT_NE(dynamic_cast<MixerAudioDevice*>(device.get()), nullptr);
}
