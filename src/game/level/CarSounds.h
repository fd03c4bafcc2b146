#pragma once
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

// The driven car's own sounds: an engine loop whose pitch rises with the car's forward speed, from
// `idlePitch` standing to `topPitch` at `topSpeed` m/s, a tyre squeal while the car slides sideways
// faster than `skidSlip` m/s, and a crash thud as loud as the impact is hard.
class CarSounds : public zd::Component {
 public:
  std::string engineClip = "engine";
  float idlePitch = 1, topPitch = 2, topSpeed = 30;
  float engineVolume = 0.45f;
  std::string skidClip = "skid";
  float skidSlip = 1.6f;
  float skidVolume = 0.5f;
  std::string crashClip = "crash";
  float crashFrom = 3, crashFull = 16;  // impact speeds, m/s: quietest, loudest

  void update() override;
  void onDisable() override;
  void onCollisionEnter(const zd::Collision& collision) override;

  static void reflect(zd::ClassBuilder<CarSounds>& c);

 private:
  zd::AudioSource& loopSource(zd::Ref<zd::AudioSource>& source, const std::string& clip, float volume);

  zd::Ref<zd::AudioSource> engine_, skid_;
};

}  // namespace game
