#include "game/level/GhostRace.h"

#include <cmath>
#include <cstdio>

#include "game/level/waypathfollow.h"
#include "game/screens/GhostSwitch.h"
#include "platform/app/RunRecorder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/replay/RunArchive.h"
#include "platform/text/Strings.h"
#include "platform/ui/RectTransform.h"

namespace game {

using namespace zd;

namespace {
constexpr Color kGhostColour{0.7f, 0.88f, 1, GhostRace::kAlpha};
constexpr Color kAheadColour{0.35f, 1, 0.45f, 1}, kBehindColour{1, 0.42f, 0.35f, 1};
}  // namespace

ZD_ENGINE_MODULE(ghostRace, [](Services&) -> std::unique_ptr<Engine::Module> {
  Engine& e = Engine::current();  // the engine being built
  auto m = std::make_unique<GhostRace>(e);
  e.addWork(Engine::Phase::Animate, [g = m.get()] { g->frame(); });
  return m;
});

std::string GhostRace::splitLabel(float playerSeconds, float ghostSeconds) {
  const float tenths = std::round((playerSeconds - ghostSeconds) * 10);
  const long whole = std::lround(std::fabs(tenths)) / 10, tenth = std::lround(std::fabs(tenths)) % 10;
  const std::string seconds =
      Strings::format("format.decimal", {{"whole", std::to_string(whole)}, {"tenths", std::to_string(tenth)}});
  // Ahead reads with the minus sign (U+2212), a figure rather than a hyphen.
  return Strings::format(tenths < 0 ? "ghost.ahead" : "ghost.behind", {{"seconds", seconds}});
}

void GhostRace::race(std::string level, PoseTrack track) { raced_.emplace(std::move(level), std::move(track)); }

void GhostRace::frame() {
  if (engine_.world.activeSceneId != sceneId_) {
    sceneId_ = engine_.world.activeSceneId;
    begin(engine_.scenes.activeName());
  }
  if (!ghost_.valid()) return;
  const float seconds = float(engine_.clock.time() - start_);
  follow(seconds);
  checkSplits(seconds);
}

void GhostRace::begin(const std::string& level) {
  track_.clear();
  ghost_ = {};
  label_ = {};
  road_ = {};
  ghostAt_ = {};
  nextSplit_ = 0;
  labelUntil_ = -1;
  splitText_.clear();
  const RunRecorder::Probe& probe = RunRecorder::probe();
  if (!probe.isLevel || !probe.isLevel(level)) return;
  if (raced_ && raced_->first == level) {
    track_ = std::move(raced_->second);
    raced_.reset();
  } else if (GhostSwitch::on() && engine_.archive) {
    if (std::optional<Run> best = engine_.archive->find("best:" + level)) track_ = std::move(best->ghost);
  }
  if (track_.empty()) return;
  start_ = engine_.runs.recording() ? engine_.runs.startedAt() : engine_.clock.time();
  buildGhost();
  if (findRoad()) buildLabel();
}

bool GhostRace::findRoad() {
  GameObject* o = engine_.world.findByPath("RoadPath", sceneId_);
  auto* path = o ? o->getComponent<waypathfollow>() : nullptr;
  if (!path) return false;
  std::vector<Vec2> points;
  for (auto& w : path->pathobjs)
    if (w.valid()) points.push_back({w->transform().position().x, w->transform().position().z});
  road_ = RoadMeasure(std::move(points));
  if (!road_.usable()) return false;
  for (size_t i = 0; i < kSplitFractions.size(); ++i) splitAlong_[i] = kSplitFractions[i] * road_.length();

  // When the ghost passed each split: between the two samples either side of it.
  const auto& samples = track_.samples();
  float previousAlong = 0;
  size_t split = 0;
  for (size_t i = 0; i < samples.size() && split < kSplitFractions.size(); ++i) {
    const float along = road_.measure({samples[i].position.x, samples[i].position.z});
    while (split < kSplitFractions.size() && along >= splitAlong_[split]) {
      const float between = i == 0 || along <= previousAlong ? 1 : (splitAlong_[split] - previousAlong) / (along - previousAlong);
      ghostAt_[split++] = (float(i) - 1 + between) * track_.interval();
    }
    previousAlong = along;
  }
  road_.restart();
  return true;
}

void GhostRace::buildGhost() {
  World& w = engine_.world;
  GameObject& g = w.create(kObjectName, nullptr, sceneId_);
  auto part = [&](const char* name, MeshKind shape, Vec3 at, Vec3 scale) {
    GameObject& p = w.create(name, &g, sceneId_);
    p.transform().setLocalPosition(at);
    p.transform().setLocalScale(scale);
    auto& mesh = p.addComponent<MeshRenderer>();
    mesh.shape = shape;
    mesh.color = kGhostColour;
    mesh.castShadows = false;
  };
  // The shape of the level's cars, in one pale see-through colour.
  part("Body", MeshKind::CarBody, {0, 0.95f, 0}, {1.8f, 1.2f, 4.2f});
  for (float x : {-0.78f, 0.78f})
    for (float z : {1.3f, -1.3f}) part("Wheel", MeshKind::Wheel, {x, 0.265f, z}, {0.3f, 0.76f, 0.76f});
  ghost_ = &g;
  follow(float(engine_.clock.time() - start_));
}

void GhostRace::buildLabel() {
  GameObject* canvas = engine_.world.findByPath("Canvas", sceneId_);
  if (!canvas) return;
  GameObject& o = engine_.world.create(kSplitLabelName, canvas, sceneId_);
  o.transform().setLocalPosition({0, -150, 0});
  auto& rect = o.addComponent<RectTransform>();
  rect.anchor = {0.5f, 1};
  rect.size = {360, 70};
  rect.raycastTarget = false;
  auto& text = o.addComponent<Text>();
  text.fontSize = 48;
  label_ = &text;
}

void GhostRace::follow(float seconds) {
  const Pose p = track_.at(seconds);
  ghost_->transform().setPosition(p.position);
  ghost_->transform().setRotation(p.rotation);
}

void GhostRace::checkSplits(float seconds) {
  if (label_.valid() && labelUntil_ >= 0 && seconds > labelUntil_) {
    label_->text.clear();
    labelUntil_ = -1;
  }
  if (!road_.usable() || nextSplit_ >= kSplitFractions.size()) return;
  Pose player;
  const RunRecorder::Probe& probe = RunRecorder::probe();
  if (!probe.pose || !probe.pose(player)) return;
  const float along = road_.measure({player.position.x, player.position.z});
  while (nextSplit_ < kSplitFractions.size() && along >= splitAlong_[nextSplit_]) {
    const size_t i = nextSplit_++;
    if (!ghostAt_[i]) continue;  // the ghost never got this far: nothing to compare with
    splitText_ = splitLabel(seconds, *ghostAt_[i]);
    if (label_.valid()) {
      label_->text = splitText_;
      label_->color = seconds <= *ghostAt_[i] ? kAheadColour : kBehindColour;
      labelUntil_ = seconds + kSplitShownSeconds;
    }
  }
}

}  // namespace game
