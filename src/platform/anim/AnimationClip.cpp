/*
 * Works out poses from formulas instead of stored keyframes. A query maps play time to clip time,
 * then the clip's sampler fills an array of zero offsets, so parts it does not write stay at rest.
 * The clips live in one static table, so a pointer to one stays usable and can be compared by
 * address.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zd {

namespace {

constexpr float kTau = 6.2831853f;
using Offsets = AnimationClip::Offsets;
using P = AnimationClip::Part;

void idle(float t, Offsets& o) {
  // One sine period is 2 seconds, the clip's length, so the loop closes without a jump.
  float breath = std::sin(kTau * t / 2.0f);
  o[P::Torso] = {{0, 0, 0}, {0, 0.015f * breath, 0}};
  o[P::Head] = {{2 * breath, 0, 0}, {0, 0.015f * breath, 0}};
  o[P::ArmL] = {{0, 0, 3 + 2 * breath}, {}};
  o[P::ArmR] = {{0, 0, -3 - 2 * breath}, {}};
}

void walking(float t, Offsets& o) {
  float swing = std::sin(kTau * t / 0.8f);
  o[P::LegL] = {{30 * swing, 0, 0}, {}};
  o[P::LegR] = {{-30 * swing, 0, 0}, {}};
  o[P::ArmL] = {{-25 * swing, 0, 0}, {}};
  o[P::ArmR] = {{25 * swing, 0, 0}, {}};
  // The absolute value lifts the body twice per cycle, once a step: at t = 0.2 and t = 0.6 swing
  // is 1 and -1, and both give 0.04.
  o[P::Body] = {{0, 0, 0}, {0, 0.04f * std::abs(swing), 0}};
  o[P::Head] = {{0, 4 * swing, 0}, {}};
}

void death(float t, Offsets& o) {
  float k = std::clamp(t / 0.8f, 0.0f, 1.0f);
  // At t = 0.4, k is 0.5 and fall 0.25: the arms are halfway, the body has turned only 22.5 of its
  // 90 degrees.
  float fall = k * k;  // tips slowly, then drops
  o[P::Body] = {{-90 * fall, 0, 0}, {0, 0.1f * fall, 0}};
  o[P::ArmL] = {{-70 * k, 0, 20 * k}, {}};
  o[P::ArmR] = {{-70 * k, 0, -20 * k}, {}};
  o[P::Head] = {{-20 * k, 0, 0}, {}};
}

const std::array<AnimationClip, 3>& library() {
  static const std::array<AnimationClip, 3> clips{
      AnimationClip("Idle", 2.0f, true, idle),
      AnimationClip("Walking", 0.8f, true, walking),
      AnimationClip("Death", 0.8f, false, death),
  };
  return clips;
}

}  // namespace

// At t = 2.0 Walking (0.8 long, looping) is at 0.4, while Death stays at 0.8.
float AnimationClip::localTime(float t) const { return loop_ ? std::fmod(t, length_) : std::min(t, length_); }

AnimationClip::Offsets AnimationClip::sampleAt(float clipTime) const {
  Offsets out{};
  sampler_(clipTime, out);
  return out;
}

PartOffset AnimationClip::sample(std::string_view part, float t) const {
  int i = partIndex(part);
  return i < 0 ? PartOffset{} : sample(t)[size_t(i)];
}

int AnimationClip::partIndex(std::string_view name) {
  for (size_t i = 0; i < kParts.size(); ++i)
    if (name == kParts[i]) return int(i);
  return -1;
}

const AnimationClip* AnimationClip::find(std::string_view name) {
  for (auto& c : library())
    if (c.name() == name) return &c;
  return nullptr;
}

}  // namespace zd
