#include "game/level/CarSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/core/Collision.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using namespace zd;

AudioSource& CarSounds::loopSource(Ref<AudioSource>& source, const std::string& clip, float volume) {
  if (!source.valid()) source = &gameObject().addComponent<AudioSource>();
  source->loop = true;
  source->volume = volume;
  if (source->clip != clip) {
    source->stop();
    source->clip = clip;
  }
  return *source;
}

void CarSounds::update() {
  auto* body = gameObject().getComponent<Rigidbody>();
  if (!body || engineClip.empty()) return;
  Vec3 v = body->velocity();
  float forward = std::abs(glm::dot(v, transform().forward()));
  float sideways = std::abs(glm::dot(v, transform().right()));

  // One loop, started once; its pitch follows the speed every frame (the device glides between).
  AudioSource& engine = loopSource(engine_, engineClip, engineVolume);
  const float revs = std::clamp(forward / std::max(topSpeed, 0.01f), 0.0f, 1.0f);
  engine.setPitch(idlePitch + (topPitch - idlePitch) * revs);
  if (!engine.isPlaying()) engine.play();

  // Starts above the slip, stops only well below it: a slide on the edge does not stutter.
  AudioSource& skid = loopSource(skid_, skidClip, skidVolume);
  bool sliding = skid.isPlaying() ? sideways > skidSlip * 0.6f : sideways > skidSlip;
  if (sliding && !skid.isPlaying()) skid.play();
  if (!sliding && skid.isPlaying()) skid.stop();
}

void CarSounds::onDisable() {
  if (engine_.valid()) engine_->stop();
  if (skid_.valid()) skid_->stop();
}

// Only what the car runs into counts: landing on the ground after a bump is not a crash.
void CarSounds::onCollisionEnter(const Collision& collision) {
  Vec3 v = collision.relativeVelocity;
  float impact = std::sqrt(v.x * v.x + v.z * v.z);
  if (impact < crashFrom || crashClip.empty()) return;
  float loudness = std::clamp((impact - crashFrom) / std::max(crashFull - crashFrom, 0.01f), 0.0f, 1.0f);
  Audio::playOneShot(crashClip, 0.35f + 0.65f * loudness);
}

void CarSounds::reflect(ClassBuilder<CarSounds>& c) {
  c.field("engineClip", &CarSounds::engineClip)
      .field("idlePitch", &CarSounds::idlePitch)
      .field("topPitch", &CarSounds::topPitch)
      .field("topSpeed", &CarSounds::topSpeed)
      .field("engineVolume", &CarSounds::engineVolume)
      .field("skidClip", &CarSounds::skidClip)
      .field("skidSlip", &CarSounds::skidSlip)
      .field("skidVolume", &CarSounds::skidVolume)
      .field("crashClip", &CarSounds::crashClip)
      .field("crashFrom", &CarSounds::crashFrom)
      .field("crashFull", &CarSounds::crashFull);
}

ZD_REGISTER_COMPONENT(CarSounds);

}  // namespace game
