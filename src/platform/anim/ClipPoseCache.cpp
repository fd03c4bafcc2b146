#include "platform/anim/ClipPoseCache.h"

#include <bit>

namespace zd {

ClipPoseCache& ClipPoseCache::local() {
  thread_local ClipPoseCache cache;
  return cache;
}

ClipPoseCache::Pose ClipPoseCache::work(const AnimationClip* clip, float t) {
  AnimationClip::Offsets offsets = clip ? clip->sample(t) : AnimationClip::Offsets{};
  Pose pose;
  for (size_t i = 0; i < pose.size(); ++i) pose[i] = {offsets[i].shift, eulerToRotation(offsets[i].euler)};
  return pose;
}

const ClipPoseCache::Pose& ClipPoseCache::at(const AnimationClip* clip, float t) {
  uint32_t bits = std::bit_cast<uint32_t>(t);
  uint64_t key = (uint64_t(reinterpret_cast<uintptr_t>(clip)) >> 4) * 0x9E3779B97F4A7C15ull ^ bits * 2654435761u;
  Slot& s = slots_[(key ^ (key >> 29)) % kSlots];
  if (!s.used || s.clip != clip || s.time != bits) {
    s.pose = work(clip, t);
    s.clip = clip;
    s.time = bits;
    s.used = true;
  }
  return s.pose;
}

}  // namespace zd
