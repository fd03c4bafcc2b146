#include "platform/ads/HouseRewardedVideoCard.h"
#include "platform/ui/UiBuilder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>

#include "platform/core/Boundary.h"
#include "platform/core/World.h"
#include "platform/time/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace zd {

namespace {

constexpr float kScreenWidth = 880;                // the clip's frame inside the card
constexpr float kCarWidth = 120, kCarMargin = 60;  // the car drives from one side of it to the other

// Part of the clip: drawn, but no target for pointers.
GameObject& decoration(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 offset, Vec2 size, Color color) {
  GameObject& o = UiBuilder::element(name, parent, anchor, offset, size, color);
  o.getComponent<RectTransform>()->raycastTarget = false;
  return o;
}

float carX(float progress) {
  float from = -kScreenWidth / 2 + kCarMargin, to = kScreenWidth / 2 - kCarMargin;
  return from + (to - from) * progress;
}

}  // namespace

HouseRewardedVideoCard& HouseRewardedVideoCard::show(float seconds, bool testMode, Ending onEnd) {
  constexpr Vec2 centre{0.5f, 0.5f};
  auto& card = open<HouseRewardedVideoCard>(kObjectName, kSortOrder, Color{0.01f, 0.01f, 0.02f, 0.96f});
  GameObject& root = card.gameObject();
  card.seconds_ = seconds;
  card.startedAt_ = Time::clock().unscaledTime();
  card.onEnd_ = std::move(onEnd);

  GameObject& panel = decoration("VideoCard", &root, centre, {0, 0}, {960, 580}, {0.08f, 0.09f, 0.12f, 1});
  panel.getComponent<Image>()->cornerRadius = 28;
  GameObject& title = UiBuilder::element("VideoTitle", &panel, centre, {0, 235}, {800, 70}, std::nullopt);
  UiBuilder::label(title, "", 46, {1, 0.84f, 0.2f, 1}).show(testMode ? "ad.test_video" : "ad.video");

  // The clip: a car driving along a road, from one side to the other over the video's length.
  GameObject& clip = decoration("VideoScreen", &panel, centre, {0, 45}, {kScreenWidth, 290}, {0.36f, 0.62f, 0.88f, 1});
  decoration("VideoRoad", &clip, {0.5f, 0}, {0, 32}, {kScreenWidth, 64}, {0.22f, 0.22f, 0.24f, 1});
  GameObject& car = decoration("VideoCar", &clip, {0.5f, 0}, {carX(0), 110}, {kCarWidth, 48}, {0.96f, 0.45f, 0.1f, 1});
  car.getComponent<Image>()->cornerRadius = 12;
  decoration("VideoCarCabin", &car, centre, {-8, 36}, {64, 32}, {0.85f, 0.9f, 0.95f, 1}).getComponent<Image>()->cornerRadius = 8;
  for (float side : {-1.0f, 1.0f})
    decoration("VideoCarWheel", &car, centre, {side * 36, -26}, {30, 30}, {0.1f, 0.1f, 0.1f, 1})
        .getComponent<Image>()
        ->cornerRadius = 15;
  card.car_ = car;

  decoration("VideoProgressBack", &panel, centre, {0, -135}, {kScreenWidth, 22}, {0.25f, 0.25f, 0.28f, 1});
  GameObject& bar = decoration("VideoProgress", &panel, centre, {0, -135}, {kScreenWidth, 22}, {1, 0.84f, 0.2f, 1});
  auto& fill = *bar.getComponent<Image>();
  fill.fillMethod = "horizontal";
  card.progress_ = fill;

  GameObject& countdown = UiBuilder::element("VideoCountdown", &panel, centre, {-190, -215}, {480, 70}, std::nullopt);
  card.countdown_ = UiBuilder::label(countdown, "", 40, {1, 1, 1, 1});

  // Skip sits on the clip's upper right, clear of the level's controls beneath the card: the
  // bottom corners hold the driving buttons, and a tap just as the card goes must not land on one.
  GameObject& skip = UiBuilder::element("VideoSkip", &panel, centre, {330, 100}, {200, 80}, Color{0.3f, 0.3f, 0.34f, 0.9f});
  skip.getComponent<Image>()->cornerRadius = 24;
  UiBuilder::label(skip, "", 40, {1, 1, 1, 1}).show("ad.skip");
  card.callOnClick(skip, "Skip").focus = "first back";

  card.refresh();
  return card;
}

float HouseRewardedVideoCard::remainingSeconds() const {
  double elapsed = Time::clock().unscaledTime() - startedAt_;
  return std::max(0.0f, seconds_ - static_cast<float>(elapsed));
}

void HouseRewardedVideoCard::update() {
  if (ended_) return;
  if (remainingSeconds() <= 1e-6f) {
    end(ShowResult::Finished);
    return;
  }
  refresh();
}

void HouseRewardedVideoCard::refresh() {
  float remaining = remainingSeconds();
  float progress = seconds_ > 0 ? std::clamp(1 - remaining / seconds_, 0.0f, 1.0f) : 1;
  countdown_->show("ad.reward_in", {{"seconds", std::to_string(static_cast<int>(std::ceil(remaining - 1e-6f)))}});
  progress_->fillAmount = progress;
  Vec3 p = car_->transform().localPosition();
  car_->transform().setLocalPosition({carX(progress), p.y, p.z});
}

void HouseRewardedVideoCard::Skip() { end(ShowResult::Skipped); }

void HouseRewardedVideoCard::end(ShowResult result) {
  if (ended_) return;
  ended_ = true;
  releaseClock();  // the receiver hears the result in the game as it was before the video
  World::current().destroy(gameObject());
  // The receiver may start another video at once; this one no longer counts as showing.
  Ending onEnd = std::move(onEnd_);
  if (onEnd) Boundary::run(this, "rewarded video result", [&] { onEnd(result); });
}

void HouseRewardedVideoCard::reflect(ClassBuilder<HouseRewardedVideoCard>& c) { c.method("Skip", &HouseRewardedVideoCard::Skip); }

ZD_REGISTER_COMPONENT(HouseRewardedVideoCard);

bool HouseRewardedVideoCard::endShowing(World& world, ShowResult result) {
  for (auto& o : world.objects())
    if (auto* c = o->getComponent<HouseRewardedVideoCard>(); c && !c->ended()) {
      c->end(result);
      return true;
    }
  return false;
}

}  // namespace zd
