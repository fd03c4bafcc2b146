#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

namespace zd {

class AnimationClip;
class GameObject;

// Plays named clips on the figure under its object. Playing the clip that already plays
// goes on without rewinding; another clip starts from its beginning at once. Clips advance
// with game time, so they stand still while the time scale is 0. Every play is recorded in
// the trace as `anim_play`.
class AnimationPlayer : public Component {
 public:
  std::vector<std::string> clips{"Idle", "Walking", "Death"};  // the clips this figure has
  std::string clip;                                            // played on activation when set

  // The animation player of an object; a missing one is a missing reference.
  static AnimationPlayer& of(GameObject& object);

  void play(const std::string& name);
  void Play(std::string name) { play(name); }  // for buttons and scheduled calls
  bool isPlaying(const std::string& name) const;
  const std::string& current() const;
  float time() const { return time_; }

  void onEnable() override;
  void onDisable() override;
  // Moves the clock on and poses the parts; the animation module calls it each frame.
  void advance(float seconds);

  static void reflect(ClassBuilder<AnimationPlayer>& c);

 private:
  struct Part {
    Ref<GameObject> object;
    size_t index;  // in AnimationClip::kParts
    Vec3 restPosition;
    Quat restRotation;
    // What the last pose wrote and from which offsets: a part whose offsets stay the same and
    // that nobody moved since is left alone.
    bool posed = false;
    Vec3 shift{0};
    Quat turn{1, 0, 0, 0};
    Vec3 writtenPosition{0};
    Quat writtenRotation{1, 0, 0, 0};
  };
  void findParts();
  void pose();

  const AnimationClip* playing_ = nullptr;
  float time_ = 0;
  std::vector<Part> parts_;
  bool partsFound_ = false;
};

}  // namespace zd
