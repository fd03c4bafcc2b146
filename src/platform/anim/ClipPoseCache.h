#pragma once
#include <array>
#include <cstdint>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Math.h"

namespace zd {

// The parts' shifts and turns of a clip at one time, kept for the next figure that asks for
// the same clip at the same time: the figures of a crowd started together all do, so the
// clip's curves and Euler turns are worked out once a frame instead of once a figure.
// A pose depends on nothing but the clip and the time, so a kept one never goes stale.
class ClipPoseCache {
 public:
  struct PartPose {
    Vec3 shift{0};
    Quat turn{1, 0, 0, 0};
  };
  using Pose = std::array<PartPose, AnimationClip::kParts.size()>;

  // The pose of `clip` at time t (nullptr: no clip, every part at rest).
  const Pose& at(const AnimationClip* clip, float t);

  // The one the game thread uses.
  static ClipPoseCache& local();

 private:
  static Pose work(const AnimationClip* clip, float clipTime);

  struct Slot {
    const AnimationClip* clip = nullptr;
    uint32_t time = 0;  // the bits of the clip time: 0 and -0 are different times to a sampler
    bool used = false;
    Pose pose;
  };
  static constexpr size_t kSlots = 64;  // a few clips at a few distinct times a frame
  std::array<Slot, kSlots> slots_{};
  // The last question and where its answer went: the figures of a crowd ask one after another.
  const AnimationClip* lastClip_ = nullptr;
  uint32_t lastTime_ = 0;  // the bits of t as asked
  const Slot* lastSlot_ = nullptr;
  uint32_t lastSlotTime_ = 0;  // the slot's key then: a later question may have taken the slot
};

}  // namespace zd
