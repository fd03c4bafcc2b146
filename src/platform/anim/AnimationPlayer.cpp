#include "platform/anim/AnimationPlayer.h"

#include <algorithm>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationModule.h"
#include "platform/anim/ClipPoseCache.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"

namespace zd {

AnimationPlayer& AnimationPlayer::of(GameObject& object) {
  auto* p = object.getComponent<AnimationPlayer>();
  if (!p) throw MissingReference("no animation player on \"" + object.name + "\"");
  return *p;
}

void AnimationPlayer::play(const std::string& name) {
  // The name must be in this figure's own list and among the built-in clips. If either fails, the
  // error is logged and the current clip plays on.
  const AnimationClip* c = std::find(clips.begin(), clips.end(), name) != clips.end() ? AnimationClip::find(name) : nullptr;
  if (!c) {
    Diagnostics::error("animation player on \"" + gameObject().path() + "\" has no clip \"" + name + "\"");
    return;
  }
  if (Services* s = Services::currentOrNull(); s && s->tracing())
    s->emit("anim_play", {{"object", gameObject().path()}, {"clip", name}});
  if (c == playing_) return;
  playing_ = c;
  time_ = 0;
  pose();
}

bool AnimationPlayer::isPlaying(const std::string& name) const { return playing_ && playing_->name() == name; }

const std::string& AnimationPlayer::current() const {
  // Static, because the caller gets a reference that must outlive this call.
  static const std::string none;
  return playing_ ? playing_->name() : none;
}

void AnimationPlayer::onEnable() {
  if (AnimationModule* m = AnimationModule::current()) m->add(*this);
  // A player enabled again keeps its clip and time, so the starting clip is played only when
  // nothing was chosen before.
  if (!clip.empty() && !playing_) play(clip);
}

void AnimationPlayer::onDisable() {
  if (AnimationModule* m = AnimationModule::current()) m->remove(*this);
}

void AnimationPlayer::findParts() {
  parts_.clear();
  auto walk = [&](auto& self, GameObject& o) -> void {
    for (GameObject* child : o.children()) {
      if (int i = AnimationClip::partIndex(child->name); i >= 0)
        parts_.push_back(
            {Ref<GameObject>(child), size_t(i), child->transform().localPosition(), child->transform().localRotation()});
      self(self, *child);
    }
  };
  walk(walk, gameObject());
  partsFound_ = true;
}

void AnimationPlayer::pose() {
  if (!partsFound_) findParts();
  const ClipPoseCache::Pose& pose = ClipPoseCache::local().at(playing_, time_);
  for (auto& p : parts_) {
    if (!p.object.valid()) continue;
    GameObject& o = *p.object.raw();
    if (!o.activeInHierarchy()) continue;  // a figure switched off is not posed
    Transform& t = o.transform();
    const ClipPoseCache::PartPose& to = pose[p.index];
    // The write is skipped only if the offsets are unchanged and the transform still holds what
    // was written; a part moved by other code is put back into the pose.
    if (p.posed && to.shift == p.shift && to.turn == p.turn && t.localPosition() == p.writtenPosition &&
        t.localRotation() == p.writtenRotation)
      continue;
    // Both lines start from the rest placement, not the current one; otherwise each frame would
    // add its offset to the last.
    t.setLocalPosition(p.restPosition + to.shift);
    t.setLocalRotation(p.restRotation * to.turn);
    p.posed = true;
    p.shift = to.shift;
    p.turn = to.turn;
    // Read back from the transform, so the comparison above is with what it really holds.
    p.writtenPosition = t.localPosition();
    p.writtenRotation = t.localRotation();
  }
}

void AnimationPlayer::advance(float seconds) {
  if (!playing_) return;
  time_ += seconds;
  // Keeps the float small enough to resolve a frame's step. Walking wraps once past 51.2 seconds;
  // localTime takes the same remainder, so the pose does not jump.
  if (playing_->loops() && time_ > playing_->length() * 64) time_ = std::fmod(time_, playing_->length());
  pose();
}

void AnimationPlayer::reflect(ClassBuilder<AnimationPlayer>& c) {
  c.field("clips", &AnimationPlayer::clips).field("clip", &AnimationPlayer::clip).method("Play", &AnimationPlayer::Play);
}

ZD_REGISTER_COMPONENT(AnimationPlayer);
static const bool animationFacet [[maybe_unused]] = (Registry::get().addFacet("animation", "AnimationPlayer"), true);

}  // namespace zd
