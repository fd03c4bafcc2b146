#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace zd {

// A sound emitter on an object: one-shot plays at a volume scale, or a looping clip.
class AudioSource : public Component {
 public:
  std::string clip;  // generated clip name: "engine", "hit", "coin", "click", "music"
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
  float pitch = 1;  // a loop's playback rate: 2 is an octave up

  void setPitch(float rate);  // takes effect on a loop that is playing, gliding there

  void playOneShot(const std::string& clipName, float volumeScale);
  void play();
  void stop();
  ~AudioSource() override { stop(); }
  bool isPlaying() const { return playing_; }

  void onEnable() override;
  void onDisable() override;

  static void reflect(ClassBuilder<AudioSource>& c);

 private:
  bool playing_ = false;
  int loopHandle_ = -1;
};

}  // namespace zd
