#include "platform/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>

#include "platform/audio/WavFile.h"

namespace zd {

namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;  // ~23 ms at 44.1 kHz
constexpr int kInitialMixChannels = 32;
constexpr int kMaxMixChannels = 256;

bool deviceOpen = false;  // SDL_mixer's channels are global, so only one device may own them

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::open(std::filesystem::path clipDir, std::string* error) {
  auto fail = [&](std::string message) -> std::unique_ptr<MixerAudioDevice> {
    if (error) *error = std::move(message);
    return nullptr;
  };
  if (deviceOpen) return fail("an audio device is already open");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio: ") + SDL_GetError());
  if (Mix_OpenAudio(kOutputRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
    std::string why = std::string("cannot open audio output: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(why);
  }
  deviceOpen = true;
  std::unique_ptr<MixerAudioDevice> device(new MixerAudioDevice(std::move(clipDir)));
  device->channelVolumes_.assign(std::size_t(Mix_AllocateChannels(kInitialMixChannels)), 0.0f);
  device->takeOutputSpec();
  return device;
}

MixerAudioDevice::MixerAudioDevice(std::filesystem::path clipDir) : clipDir_(std::move(clipDir)) {}

MixerAudioDevice::~MixerAudioDevice() {
  Mix_HaltChannel(-1);
  loops_.clear();
  for (Mix_Chunk* chunk : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  if (silentChunk_) Mix_FreeChunk(silentChunk_);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
}

void MixerAudioDevice::takeOutputSpec() {
  int rate = kOutputRate, channels = kOutputChannels;
  Uint16 format = AUDIO_S16SYS;
  Mix_QuerySpec(&rate, &format, &channels);
  outputRate_ = rate, outputChannels_ = channels, outputFormat_ = format;
  // SDL_mixer does not say which device it opened; it is the one audio device this process keeps
  // open, so the open one among SDL's ids (which start at 1 and stay small) is it.
  outputDevice_ = 0;
  for (SDL_AudioDeviceID id = 1; id <= 64 && !outputDevice_; ++id)
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) outputDevice_ = id;
  if (silentChunk_) Mix_FreeChunk(silentChunk_);
  // A loop's channel plays this, round and round, for its voice to write over.
  silence_.assign(std::size_t(kBufferFrames * channels) * (SDL_AUDIO_BITSIZE(format) / 8), 0);
  silentChunk_ = Mix_QuickLoad_RAW(silence_.data(), Uint32(silence_.size()));
}

std::shared_ptr<const PcmClip> MixerAudioDevice::loopPcm(ClipId clip) {
  auto& pcm = loopPcm_[std::size_t(clip)];
  if (!pcm) {
    std::string error;
    if (auto read = WavFile::read(clipPath(clipDir_, clipNames_[std::size_t(clip)]), &error))
      pcm = std::make_shared<const PcmClip>(std::move(*read));
    else
      std::fprintf(stderr, "audio: cannot read clip \"%s\" to loop: %s\n", clipNames_[std::size_t(clip)].c_str(), error.c_str());
  }
  return pcm;
}

int MixerAudioDevice::channelVolume(float volume, float listener) {
  const float level = clampVolume(volume * clampVolume(listener));
  return int(std::lround(level * MIX_MAX_VOLUME));
}

ClipId MixerAudioDevice::loadClip(const std::string& name) {
  if (auto it = clipIds_.find(name); it != clipIds_.end()) return it->second;
  if (name.empty()) return kNoClip;
  const std::filesystem::path path = clipPath(clipDir_, name);
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    std::fprintf(stderr, "audio: cannot load clip \"%s\" from %s: %s\n", name.c_str(), path.c_str(), Mix_GetError());
    return kNoClip;
  }
  const ClipId id = ClipId(chunks_.size());
  chunks_.push_back(chunk);
  clipNames_.push_back(name);
  loopPcm_.emplace_back();
  clipIds_.emplace(name, id);
  return id;
}

int MixerAudioDevice::claimFreeChannel() {
  for (std::size_t ch = 0; ch < channelVolumes_.size(); ++ch)
    if (!Mix_Playing(int(ch))) return int(ch);
  const int before = int(channelVolumes_.size());
  if (before >= kMaxMixChannels) return -1;
  // Growing keeps the channels that are playing, with their volumes.
  channelVolumes_.resize(std::size_t(Mix_AllocateChannels(before * 2)), 0.0f);
  return before < int(channelVolumes_.size()) ? before : -1;
}

void MixerAudioDevice::playOneShot(ClipId clip, float volumeScale) {
  if (!validClip(clip) || !chunks_[std::size_t(clip)]) return;
  const int ch = claimFreeChannel();
  if (ch < 0) return;  // every channel busy: drop the sound rather than cut another one off
  channelVolumes_[std::size_t(ch)] = volumeScale;
  // Volume first, so the first mixed block already plays at the right level.
  Mix_Volume(ch, channelVolume(volumeScale, listenerVolume_));
  if (Mix_PlayChannel(ch, chunks_[std::size_t(clip)], 0) < 0)
    std::fprintf(stderr, "audio: cannot play clip: %s\n", Mix_GetError());
}

LoopHandle MixerAudioDevice::startLoop(ClipId clip, float volume) {
  const LoopHandle loop = nextLoop_;
  if (!playLoop(loop, clip, volume)) return kNoLoop;
  ++nextLoop_;
  return loop;
}

bool MixerAudioDevice::playLoop(LoopHandle loop, ClipId clip, float volume) {
  if (!validClip(clip) || !chunks_[std::size_t(clip)] || !silentChunk_) return false;
  std::shared_ptr<const PcmClip> pcm = loopPcm(clip);
  if (!pcm) return false;
  const int ch = claimFreeChannel();
  if (ch < 0) return false;
  channelVolumes_[std::size_t(ch)] = volume;
  Mix_Volume(ch, channelVolume(volume, listenerVolume_));
  auto voice = std::make_unique<MixerLoopVoice>(std::move(pcm), outputRate_, outputChannels_, outputFormat_);
  // The voice goes on first, so no block of the bare silence is mixed before it.
  bool playing = Mix_RegisterEffect(ch, MixerLoopVoice::effect, nullptr, voice.get()) != 0;
  if (playing && Mix_PlayChannel(ch, silentChunk_, -1) < 0) {
    Mix_UnregisterEffect(ch, MixerLoopVoice::effect);
    playing = false;
  }
  if (!playing) {
    std::fprintf(stderr, "audio: cannot start loop: %s\n", Mix_GetError());
    return false;
  }
  loops_[loop] = PlayingLoop{ch, clip, std::move(voice)};
  return true;
}

void MixerAudioDevice::setLoopRate(LoopHandle loop, float rate) {
  if (auto it = loops_.find(loop); it != loops_.end()) it->second.voice->setRate(rate);
}

float MixerAudioDevice::loopRate(LoopHandle loop) const {
  auto it = loops_.find(loop);
  return it == loops_.end() ? 0.0f : it->second.voice->rate();
}

void MixerAudioDevice::setLoopVolume(LoopHandle loop, float volume) {
  auto it = loops_.find(loop);
  if (it == loops_.end()) return;
  channelVolumes_[std::size_t(it->second.channel)] = volume;
  Mix_Volume(it->second.channel, channelVolume(volume, listenerVolume_));
}

void MixerAudioDevice::stopLoop(LoopHandle loop) {
  auto it = loops_.find(loop);
  if (it == loops_.end()) return;
  Mix_HaltChannel(it->second.channel);  // takes the voice's effect off the channel, under the audio lock
  loops_.erase(it);
}

void MixerAudioDevice::setListenerVolume(float volume) {
  listenerVolume_ = clampVolume(volume);
  for (std::size_t ch = 0; ch < channelVolumes_.size(); ++ch)
    if (Mix_Playing(int(ch))) Mix_Volume(int(ch), channelVolume(channelVolumes_[ch], listenerVolume_));
}

void MixerAudioDevice::outputChanged(bool added, uint32_t device) {
  if (!added) {
    // SDL keeps a device whose output went as a silent one; only ours matters.
    outputLost_ = outputLost_ || outputDevice_ == 0 || device == outputDevice_;
    return;
  }
  if (!outputLost_) return;
  // The loops start again on the new output under the handles the game holds: an engine or the
  // music keeps sounding without its source having to start it afresh.
  struct Playing {
    LoopHandle loop;
    ClipId clip;
    float volume, rate;
  };
  std::vector<Playing> loops;
  for (auto& [loop, playing] : loops_)
    loops.push_back({loop, playing.clip, channelVolumes_[std::size_t(playing.channel)], playing.voice->rate()});
  Mix_HaltChannel(-1);
  loops_.clear();
  for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
  if (silentChunk_) Mix_FreeChunk(silentChunk_), silentChunk_ = nullptr;
  Mix_CloseAudio();
  if (Mix_OpenAudio(kOutputRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
    std::fprintf(stderr, "audio: the new output does not open: %s\n", Mix_GetError());
    chunks_.assign(chunks_.size(), nullptr);
    return;
  }
  outputLost_ = false;
  takeOutputSpec();
  channelVolumes_.assign(std::size_t(Mix_AllocateChannels(int(channelVolumes_.size()))), 0.0f);
  // The clips again, in the format the new output took, under the ids the game holds.
  for (auto& [name, id] : clipIds_) chunks_[std::size_t(id)] = Mix_LoadWAV(clipPath(clipDir_, name).c_str());
  for (const Playing& p : loops)
    if (playLoop(p.loop, p.clip, p.volume)) setLoopRate(p.loop, p.rate);
  setListenerVolume(listenerVolume_);
}

int MixerAudioDevice::channelsPlaying() const { return Mix_Playing(-1); }

}  // namespace zd
