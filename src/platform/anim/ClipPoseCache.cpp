#include "platform/anim/ClipPoseCache.h"

#include <cmath>
#include <cstdint>

#include "platform/core/BitCast.h"

namespace zd {

namespace {

uint32_t floatBits(float v) { return bitCast<uint32_t>(v); }

bool plusZero(float v) { return floatBits(v) == 0; }

// eulerToRotation, to the bit, without its two turns by zero where a part turns about one
// axis (most of them): a turn by +0 is exactly the identity in the product. Anything else
// takes the full product.
Quat turnOf(Vec3 e) {
  static const Quat none = eulerToRotation(Vec3(0));
  auto about = [](float degrees, Vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); };
  bool x = plusZero(e.x), y = plusZero(e.y), z = plusZero(e.z);
  if (x && y && z) return none;
  if (y && z && e.x != 0) {
    Quat q = about(e.x, kRight);
    return Quat(q.w, q.x, 0, 0);
  }
  if (x && z && e.y != 0) {
    Quat q = about(e.y, kUp);
    return Quat(q.w, 0, q.y, 0);
  }
  if (x && y && e.z != 0) {
    Quat q = about(e.z, kForward);
    return Quat(q.w, 0, 0, q.z);
  }
  return eulerToRotation(e);
}

}  // namespace

ClipPoseCache& ClipPoseCache::local() {
  thread_local ClipPoseCache cache;
  return cache;
}

ClipPoseCache::Pose ClipPoseCache::work(const AnimationClip* clip, float clipTime) {
  AnimationClip::Offsets offsets = clip ? clip->sampleAt(clipTime) : AnimationClip::Offsets{};
  Pose pose;
  for (size_t i = 0; i < pose.size(); ++i) pose[i] = {offsets[i].shift, turnOf(offsets[i].euler)};
  return pose;
}

const ClipPoseCache::Pose& ClipPoseCache::at(const AnimationClip* clip, float t) {
  const uint32_t asked = floatBits(t);
  if (lastSlot_ && clip == lastClip_ && asked == lastTime_ && lastSlot_->clip == clip && lastSlot_->time == lastSlotTime_)
    return lastSlot_->pose;
  // Keyed by the time within the clip: a finished clip that holds its last pose, or a loop
  // come round again, finds the pose already made.
  const float clipTime = clip ? clip->localTime(t) : 0.0f;
  uint32_t bits = floatBits(clipTime);
  uint64_t key = (uint64_t(reinterpret_cast<uintptr_t>(clip)) >> 4) * 0x9E3779B97F4A7C15ull ^ bits * 2654435761u;
  Slot& s = slots_[(key ^ (key >> 29)) % kSlots];
  if (!s.used || s.clip != clip || s.time != bits) {
    s.pose = work(clip, clipTime);
    s.clip = clip;
    s.time = bits;
    s.used = true;
  }
  lastClip_ = clip;
  lastTime_ = asked;
  lastSlot_ = &s;
  lastSlotTime_ = bits;
  return s.pose;
}

}  // namespace zd
