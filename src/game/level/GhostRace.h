#pragma once
#include <array>
#include <optional>
#include <string>

#include "game/level/RoadMeasure.h"
#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/replay/PoseTrack.h"
#include "platform/ui/Text.h"

namespace game {

// The ghost of a level's best run: a translucent car that drives the run's recorded poses
// beside the player (sampled and interpolated, never simulated, with no body and no collider,
// so it touches nothing), and at a few points along the road how far ahead or behind the
// player is ("+1.2 s": slower than the ghost). Set up at each level's load when the switch is
// on and the level has a kept best run, or a run given to race.
class GhostRace : public zd::Engine::Module {
 public:
  static constexpr std::array<float, 3> kSplitFractions{0.25f, 0.5f, 0.75f};  // of the road's length
  static constexpr float kSplitShownSeconds = 2.5f;
  static constexpr float kAlpha = 0.4f;
  static constexpr const char* kObjectName = "Ghost";
  static constexpr const char* kSplitLabelName = "GhostSplit";

  explicit GhostRace(zd::Engine& engine) : engine_(engine) {}

  // The next load of `track`'s level races it instead of the kept best (a run opened from a link).
  void race(std::string level, zd::PoseTrack track);
  void frame();

  zd::GameObject* ghost() const { return ghost_.valid() ? ghost_.raw() : nullptr; }
  // When the ghost passed each split point, seconds into the run; none when it never got there.
  const std::array<std::optional<float>, kSplitFractions.size()>& ghostSplits() const { return ghostAt_; }
  const std::string& splitText() const { return splitText_; }

  // "+1.2 s" or "−0.8 s": the player's time at a split against the ghost's.
  static std::string splitLabel(float playerSeconds, float ghostSeconds);

 private:
  void begin(const std::string& level);
  bool findRoad();
  void buildGhost();
  void buildLabel();
  void follow(float seconds);
  void checkSplits(float seconds);

  zd::Engine& engine_;
  int sceneId_ = -1;
  double start_ = 0;  // game time of the level's load
  zd::PoseTrack track_;
  std::optional<std::pair<std::string, zd::PoseTrack>> raced_;
  zd::Ref<zd::GameObject> ghost_;
  zd::Ref<zd::Text> label_;
  RoadMeasure road_;
  std::array<float, kSplitFractions.size()> splitAlong_{};
  std::array<std::optional<float>, kSplitFractions.size()> ghostAt_{};
  size_t nextSplit_ = 0;
  float labelUntil_ = -1;
  std::string splitText_;
};

}  // namespace game
