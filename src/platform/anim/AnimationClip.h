#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace zd {

// How a clip moves one part at a time t: a turn (Euler degrees) and a shift on top of the
// part's rest placement.
struct PartOffset {
  Vec3 euler{0, 0, 0};
  Vec3 shift{0, 0, 0};
};

// A named, procedural clip for the blocky figures. It moves the parts found by name under
// the animated object: "Body" (the whole figure, pivot at the feet), "Torso", "Head", "ArmL",
// "ArmR", "LegL", "LegR" (limb pivots at shoulder and hip).
class AnimationClip {
 public:
  static constexpr std::array<const char*, 7> kParts{"Body", "Torso", "Head", "ArmL", "ArmR", "LegL", "LegR"};
  enum Part { Body, Torso, Head, ArmL, ArmR, LegL, LegR };
  using Offsets = std::array<PartOffset, kParts.size()>;
  // Every part at one time: the clip's curves are worked out once for the whole figure.
  using Sampler = void (*)(float t, Offsets& out);

  AnimationClip(std::string name, float length, bool loop, Sampler sampler)
      : name_(std::move(name)), length_(length), loop_(loop), sampler_(sampler) {}

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool loops() const { return loop_; }
  // Offsets of all parts at time t; a clip that does not loop holds its last pose.
  Offsets sample(float t) const { return sampleAt(localTime(t)); }
  // Where in the clip time t falls: the pose depends on nothing else.
  float localTime(float t) const;
  Offsets sampleAt(float clipTime) const;
  PartOffset sample(std::string_view part, float t) const;

  // The index of a part name in kParts, or -1.
  static int partIndex(std::string_view name);
  // The built-in clips: "Idle", "Walking", "Death".
  static const AnimationClip* find(std::string_view name);

 private:
  std::string name_;
  float length_;
  bool loop_;
  Sampler sampler_;
};

}  // namespace zd
