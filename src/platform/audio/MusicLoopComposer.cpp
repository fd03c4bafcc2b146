#include "platform/audio/MusicLoopComposer.h"

#include <array>
#include <cmath>

#include "platform/audio/MixBuffer.h"
#include "platform/audio/NoiseVoice.h"
#include "platform/audio/ToneVoice.h"

namespace zd {

namespace {

float midiHz(int note) { return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f); }

struct Chord {
  int root;  // MIDI note of the bass root
  std::array<int, 3> triad;
};

struct Note {
  int eighth;  // start, counted from the top of the loop
  int length;  // in eighths
  int midi;
  float level = 1.0f;
};

// C, G, Am, F.
constexpr std::array<Chord, 4> kChords{{
    {36, {60, 64, 67}},
    {43, {59, 62, 67}},
    {45, {60, 64, 69}},
    {41, {60, 65, 69}},
}};

constexpr int E5 = 76, G5 = 79, C6 = 84, D5 = 74, B5 = 83, A5 = 81, F5 = 77;
constexpr std::array<Note, 21> kTune{{
    {0, 2, E5},  {2, 2, G5},  {4, 2, C6},  {6, 1, G5},  {7, 1, E5},         {8, 2, D5},  {10, 2, G5}, {12, 3, B5},
    {15, 1, A5}, {16, 2, C6}, {18, 1, B5}, {19, 1, A5}, {20, 2, E5},        {22, 2, A5}, {24, 1, F5}, {25, 1, G5},
    {26, 2, A5}, {28, 2, C6}, {30, 1, B5}, {31, 1, G5}, {31, 1, D5, 0.45f},  // a third below the last note, leading back into the
                                                                             // top
}};

// Root, root, octave, root, fifth, root, octave, fifth: in semitones above the root.
constexpr std::array<int, 8> kBassPattern{0, 0, 12, 0, 7, 0, 12, 7};

constexpr double kEighthSeconds = 30.0 / MusicLoopComposer::kBeatsPerMinute;

std::size_t eighthFrames(int sampleRate) { return std::size_t(std::lround(kEighthSeconds * sampleRate)); }

}  // namespace

std::size_t MusicLoopComposer::loopFrames(int sampleRate) { return eighthFrames(sampleRate) * kBars * kEighthsPerBar; }

PcmClip MusicLoopComposer::compose(int sampleRate) {
  MixBuffer out(loopFrames(sampleRate), sampleRate, true);
  renderPass(out, 0);
  out.normalize(0.8f);
  return out.toClip();
}

void MusicLoopComposer::renderPass(MixBuffer& out, std::size_t startFrame) {
  const std::size_t frames = eighthFrames(out.sampleRate());
  auto at = [&](int eighth) { return startFrame + std::size_t(eighth) * frames; };

  const ToneVoice bass({1.0f, 0.5f, 0.25f, 0.12f}, Envelope(0.005, 0.08, 0.12, kEighthSeconds * 0.95));
  const ToneVoice stab({1.0f, 0.4f, 0.2f}, Envelope(0.003, 0.02, 0.06, kEighthSeconds * 0.9));
  const ToneVoice kick({1.0f}, Envelope(0.001, 0.01, 0.06, 0.18));
  const NoiseVoice snare(700.0f, 6000.0f, Envelope(0.001, 0.005, 0.05, 0.16), 31);
  const ToneVoice snareBody({1.0f}, Envelope(0.001, 0.005, 0.03, 0.08));
  const NoiseVoice hat(6000.0f, 16000.0f, Envelope(0.0005, 0.0, 0.015, 0.05), 47);

  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = kChords[std::size_t(bar)];
    for (int e = 0; e < kEighthsPerBar; ++e) {
      const int eighth = bar * kEighthsPerBar + e;
      bass.render(out, at(eighth), midiHz(chord.root + kBassPattern[std::size_t(e)]), 0.45f);
      if (e % 2 == 1)
        for (int note : chord.triad) stab.render(out, at(eighth), midiHz(note), 0.09f);
      if (e % 4 == 0) kick.renderGlide(out, at(eighth), 150.0f, 50.0f, 0.05, 0.7f);
      if (e % 4 == 2) {
        snare.render(out, at(eighth), 1.4f);
        snareBody.render(out, at(eighth), 190.0f, 0.25f);
      }
      hat.render(out, at(eighth), e % 2 ? 0.7f : 0.45f);
    }
  }

  // The lead rings a little past each note for a legato feel; the last tail wraps onto bar one.
  for (const Note& n : kTune) {
    const double seconds = n.length * kEighthSeconds;
    const ToneVoice lead({1.0f, 0.45f, 0.3f, 0.2f, 0.14f, 0.1f}, Envelope(0.01, seconds * 0.5, 0.18, seconds + 0.12));
    lead.render(out, at(n.eighth), midiHz(n.midi), 0.26f * n.level);
  }
}

}  // namespace zd
