#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zd {

namespace {

constexpr float kTau = 6.2831853f;

PartOffset idle(std::string_view part, float t) {
  float breath = std::sin(kTau * t / 2.0f);
  if (part == "Torso") return {{0, 0, 0}, {0, 0.015f * breath, 0}};
  if (part == "Head") return {{2 * breath, 0, 0}, {0, 0.015f * breath, 0}};
  if (part == "ArmL") return {{0, 0, 3 + 2 * breath}, {}};
  if (part == "ArmR") return {{0, 0, -3 - 2 * breath}, {}};
  return {};
}

PartOffset walking(std::string_view part, float t) {
  float swing = std::sin(kTau * t / 0.8f);
  if (part == "LegL") return {{30 * swing, 0, 0}, {}};
  if (part == "LegR") return {{-30 * swing, 0, 0}, {}};
  if (part == "ArmL") return {{-25 * swing, 0, 0}, {}};
  if (part == "ArmR") return {{25 * swing, 0, 0}, {}};
  if (part == "Body") return {{0, 0, 0}, {0, 0.04f * std::abs(swing), 0}};
  if (part == "Head") return {{0, 4 * swing, 0}, {}};
  return {};
}

PartOffset death(std::string_view part, float t) {
  float k = std::clamp(t / 0.8f, 0.0f, 1.0f);
  float fall = k * k;  // tips slowly, then drops
  if (part == "Body") return {{-90 * fall, 0, 0}, {0, 0.1f * fall, 0}};
  if (part == "ArmL") return {{-70 * k, 0, 20 * k}, {}};
  if (part == "ArmR") return {{-70 * k, 0, -20 * k}, {}};
  if (part == "Head") return {{-20 * k, 0, 0}, {}};
  return {};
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

PartOffset AnimationClip::sample(std::string_view part, float t) const {
  float at = loop_ ? std::fmod(t, length_) : std::min(t, length_);
  return sampler_(part, at);
}

const AnimationClip* AnimationClip::find(std::string_view name) {
  for (auto& c : library())
    if (c.name() == name) return &c;
  return nullptr;
}

}  // namespace zd
