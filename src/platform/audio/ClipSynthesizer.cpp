#include "platform/audio/ClipSynthesizer.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/audio/MixBuffer.h"
#include "platform/audio/MusicLoopComposer.h"
#include "platform/audio/NoiseSource.h"
#include "platform/audio/NoiseVoice.h"
#include "platform/audio/OnePoleFilter.h"
#include "platform/audio/ToneVoice.h"

namespace zd {

namespace {

constexpr std::array<std::string_view, 9> kNames{"engine", "skid",    "crash",     "hit",  "coin",
                                                 "click",  "fanfare", "failsting", "music"};
constexpr float kOneShotPeak = 0.89f;  // -1 dBFS leaves headroom for the mixer

std::size_t framesFor(double seconds) { return std::size_t(std::lround(seconds * ClipSynthesizer::kSampleRate)); }

// Low-passed noise that repeats exactly every `frames`: the filter is run round the loop twice so the
// second pass starts from the state the loop ends in.
std::vector<float> periodicRumble(std::size_t frames, float cutoffHz, uint32_t seed) {
  NoiseSource noise(seed);
  std::vector<float> white(frames), out(frames);
  for (float& v : white) v = noise.next();
  OnePoleFilter first(cutoffHz, ClipSynthesizer::kSampleRate), second(cutoffHz, ClipSynthesizer::kSampleRate);
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < frames; ++i) out[i] = second.lowPass(first.lowPass(white[i]));
  return out;
}

}  // namespace

std::span<const std::string_view> ClipSynthesizer::clipNames() { return kNames; }

std::optional<PcmClip> ClipSynthesizer::make(std::string_view name) {
  if (name == "engine") return engine();
  if (name == "skid") return skid();
  if (name == "crash") return crash();
  if (name == "fanfare") return fanfare();
  if (name == "failsting") return failSting();
  if (name == "hit") return hit();
  if (name == "coin") return coin();
  if (name == "click") return click();
  if (name == "music") return music();
  return std::nullopt;
}

PcmClip ClipSynthesizer::engine(int firingHz) {
  // Every component completes a whole number of cycles in the loop, so the last sample runs straight
  // into the first: the firing (48 Hz at idle) with its harmonics, a lump at half of it from uneven
  // cylinders and a 3 Hz sway. An even firing rate keeps the half a whole number of cycles too.
  constexpr double kLoopSeconds = 1.0;
  const double kFundamentalHz = double(firingHz);
  const std::size_t frames = framesFor(kLoopSeconds);
  const std::vector<float> rumble = periodicRumble(frames, 320.0f, 0x51ed270bu);
  MixBuffer out(frames, kSampleRate, true);
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / kSampleRate;
    double tone = 0.0;
    for (int k = 1; k <= 18; ++k) tone += std::pow(k, -1.3) * std::sin(kTwoPi * k * kFundamentalHz * t + 0.7 * k * k);
    const double lump = 1.0 + 0.3 * std::sin(kTwoPi * kFundamentalHz * 0.5 * t);
    const double sway = 1.0 + 0.08 * std::sin(kTwoPi * 3.0 * t);
    out.add(i, float((tone * lump + 1.6 * rumble[i] * lump) * sway));
  }
  out.normalize(0.6f);
  return out.toClip();
}

PcmClip ClipSynthesizer::hit() {
  MixBuffer out(framesFor(0.4), kSampleRate, false);
  // Body thump: a low sine falling in pitch.
  ToneVoice thump({1.0f, 0.35f, 0.12f}, Envelope(0.002, 0.015, 0.07, 0.38));
  thump.renderGlide(out, 0, 150.0f, 45.0f, 0.12, 1.0f);
  // Wet splat: mid-band noise, then a smaller squelch just after.
  NoiseVoice(180.0f, 2600.0f, Envelope(0.001, 0.004, 0.05, 0.28), 11).render(out, 0, 2.2f);
  NoiseVoice(350.0f, 1100.0f, Envelope(0.006, 0.02, 0.05, 0.22), 23).render(out, framesFor(0.045), 2.0f);
  // Crack of the impact itself.
  NoiseVoice(2500.0f, 9000.0f, Envelope(0.0005, 0.0, 0.008, 0.05), 5).render(out, 0, 1.5f);
  out.normalize(kOneShotPeak);
  return out.toClip();
}

PcmClip ClipSynthesizer::coin() {
  MixBuffer out(framesFor(0.5), kSampleRate, false);
  const std::vector<float> squareish{1.0f, 0.0f, 0.33f, 0.0f, 0.2f, 0.0f, 0.14f};
  ToneVoice(squareish, Envelope(0.002, 0.06, 0.05, 0.085)).render(out, 0, 987.77f, 0.6f);                 // B5
  ToneVoice(squareish, Envelope(0.002, 0.05, 0.11, 0.42)).render(out, framesFor(0.075), 1318.51f, 0.6f);  // E6
  ToneVoice({1.0f}, Envelope(0.002, 0.02, 0.06, 0.3)).render(out, framesFor(0.075), 2637.02f, 0.15f);     // E7 sparkle
  out.normalize(kOneShotPeak);
  return out.toClip();
}

PcmClip ClipSynthesizer::click() {
  MixBuffer out(framesFor(0.04), kSampleRate, false);
  ToneVoice({1.0f, 0.4f}, Envelope(0.0005, 0.002, 0.006, 0.035)).render(out, 0, 1800.0f, 1.0f);
  NoiseVoice(3000.0f, 12000.0f, Envelope(0.0003, 0.0, 0.003, 0.02), 7).render(out, 0, 1.2f);
  out.normalize(0.7f);
  return out.toClip();
}

PcmClip ClipSynthesizer::skid() {
  // A squeal that loops: two close tones a whole number of cycles long beat against each other over
  // a band of hiss; the hiss repeats exactly, as the engine's rumble does.
  constexpr double kLoopSeconds = 0.5;
  const std::size_t frames = framesFor(kLoopSeconds);
  const std::vector<float> hiss = periodicRumble(frames, 5000.0f, 0x2c1b3c6du);
  MixBuffer out(frames, kSampleRate, true);
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / kSampleRate;
    const double squeal =
        std::sin(kTwoPi * 1180.0 * t) + 0.7 * std::sin(kTwoPi * 1214.0 * t) + 0.25 * std::sin(kTwoPi * 2360.0 * t);
    const double wobble = 1.0 + 0.25 * std::sin(kTwoPi * 6.0 * t);
    out.add(i, float(squeal * wobble + 3.0 * hiss[i]));
  }
  out.normalize(0.5f);
  return out.toClip();
}

PcmClip ClipSynthesizer::crash() {
  MixBuffer out(framesFor(0.7), kSampleRate, false);
  // A heavy thud, the crunch of panels and a rattle of bits settling.
  ToneVoice({1.0f, 0.5f, 0.2f}, Envelope(0.002, 0.02, 0.12, 0.5)).renderGlide(out, 0, 95.0f, 38.0f, 0.2, 1.0f);
  NoiseVoice(120.0f, 1800.0f, Envelope(0.001, 0.01, 0.09, 0.35), 31).render(out, 0, 2.4f);
  NoiseVoice(1500.0f, 7000.0f, Envelope(0.001, 0.005, 0.05, 0.25), 37).render(out, framesFor(0.02), 1.2f);
  NoiseVoice(2500.0f, 9000.0f, Envelope(0.003, 0.01, 0.02, 0.12), 41).render(out, framesFor(0.2), 0.6f);
  out.normalize(kOneShotPeak);
  return out.toClip();
}

PcmClip ClipSynthesizer::fanfare() {
  // Up a major arpeggio to a held top note, with a fifth under it.
  MixBuffer out(framesFor(1.6), kSampleRate, false);
  const std::vector<float> brass{1.0f, 0.6f, 0.45f, 0.3f, 0.2f, 0.12f};
  const float notes[] = {523.25f, 659.25f, 783.99f};  // C5 E5 G5
  for (int i = 0; i < 3; ++i) ToneVoice(brass, Envelope(0.01, 0.04, 0.12, 0.1)).render(out, framesFor(0.13 * i), notes[i], 0.5f);
  ToneVoice(brass, Envelope(0.012, 0.08, 0.65, 0.5)).render(out, framesFor(0.39), 1046.5f, 0.55f);  // C6
  ToneVoice(brass, Envelope(0.012, 0.08, 0.65, 0.5)).render(out, framesFor(0.39), 783.99f, 0.3f);
  out.normalize(kOneShotPeak);
  return out.toClip();
}

PcmClip ClipSynthesizer::failSting() {
  // Three falling notes, the last one low and long.
  MixBuffer out(framesFor(1.3), kSampleRate, false);
  const std::vector<float> reed{1.0f, 0.0f, 0.5f, 0.0f, 0.3f, 0.0f, 0.2f};
  ToneVoice(reed, Envelope(0.008, 0.04, 0.16, 0.08)).render(out, 0, 392.0f, 0.5f);                 // G4
  ToneVoice(reed, Envelope(0.008, 0.04, 0.16, 0.08)).render(out, framesFor(0.22), 369.99f, 0.5f);  // F#4
  ToneVoice(reed, Envelope(0.01, 0.1, 0.5, 0.45)).renderGlide(out, framesFor(0.44), 349.23f, 311.13f, 0.7, 0.55f);
  out.normalize(kOneShotPeak);
  return out.toClip();
}

PcmClip ClipSynthesizer::music() { return MusicLoopComposer::compose(kSampleRate); }

}  // namespace zd
