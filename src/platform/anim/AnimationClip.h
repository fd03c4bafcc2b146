#pragma once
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
  using Sampler = PartOffset (*)(std::string_view part, float t);

  AnimationClip(std::string name, float length, bool loop, Sampler sampler)
      : name_(std::move(name)), length_(length), loop_(loop), sampler_(sampler) {}

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool loops() const { return loop_; }
  // Offset of `part` at time t; a clip that does not loop holds its last pose.
  PartOffset sample(std::string_view part, float t) const;

  // The built-in clips: "Idle", "Walking", "Death".
  static const AnimationClip* find(std::string_view name);

 private:
  std::string name_;
  float length_;
  bool loop_;
  Sampler sampler_;
};

}  // namespace zd
