#include "platform/app/WatchControls.h"

#include <cmath>
#include <cstdio>
#include <typeindex>

#include "platform/app/WatchSession.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

namespace zd {

namespace {
constexpr Color kBar{0.08f, 0.1f, 0.16f, 0.85f}, kCard{0.06f, 0.08f, 0.13f, 0.95f}, kDim{0, 0, 0, 0.7f};
constexpr Color kPlain{0.16f, 0.2f, 0.32f, 0.95f}, kGo{0.2f, 0.72f, 0.3f, 1}, kWhite{1, 1, 1, 1};
// 100 reference pixels of 720: 14 % of the short side, a thumb's width on a phone. The bar is
// under the level's own top row (coins, top-up, health, pause) on every screen shape.
constexpr Vec2 kButton{164, 100};
}  // namespace

std::string WatchControls::speedFigure(float speed) {
  char text[16];
  if (speed == std::floor(speed))
    std::snprintf(text, sizeof text, "%d", int(speed));
  else
    std::snprintf(text, sizeof text, "%.1f", double(speed));
  return text;
}

WatchControls& WatchControls::build(WatchSession& session) {
  // A root over the whole screen that takes no pointers itself: only its buttons do.
  GameObject& root = UiBuilder::element("WatchControls", nullptr, {0, 0}, {0, 0}, {0, 0}, std::nullopt);
  auto* rootRect = root.getComponent<RectTransform>();
  rootRect->anchorMax = {1, 1};
  rootRect->sortOrder = kSortOrder;
  World::current().keepAlive(root);
  WatchControls& c = root.addComponent<WatchControls>();
  c.session_ = &session;

  // The end: the whole screen dimmed (what the run left on it is no screen of the player's),
  // and a card over it.
  c.card_ = &UiBuilder::element("WatchOffer", &root, {0, 0}, {0, 0}, {0, 0}, kDim);
  c.card_->getComponent<RectTransform>()->anchorMax = {1, 1};
  GameObject& card = UiBuilder::element("WatchCard", c.card_, {0.5f, 0.5f}, {0, -40}, {820, 380}, kCard);
  card.getComponent<Image>()->cornerRadius = 36;
  GameObject& line = UiBuilder::element("WatchLine", &card, {0.5f, 0.5f}, {0, 110}, {760, 110}, std::nullopt);
  c.line_ = &UiBuilder::label(line, "", 38, kWhite);
  c.line_->show(Labels::ended);
  c.button(card, "Race", "Race", {0, -15}, {460, 116}, kGo, Labels::race);
  c.button(card, "Menu", "Menu", {0, -135}, {300, 96}, kPlain, Labels::menu);
  c.button(card, "Back", "Back", {0, -40}, {300, 110}, kPlain, Labels::back);
  c.raceButton_ = card.children()[1];
  c.menuButton_ = card.children()[2];
  c.backButton_ = card.children()[3];
  c.card_->setActive(false);
  c.bar_ = &UiBuilder::element("WatchBar", &root, {0.5f, 1}, {0, -190}, {540, 124}, kBar);
  c.bar_->getComponent<Image>()->cornerRadius = 30;
  c.button(*c.bar_, "Pause", "Pause", {-176, 0}, kButton, kPlain, Labels::pause);
  c.button(*c.bar_, "Speed", "Speed", {0, 0}, kButton, kPlain, Labels::speed);
  c.button(*c.bar_, "Back", "Back", {176, 0}, kButton, kPlain, Labels::back);
  c.pauseLabel_ = c.bar_->children()[0]->getComponent<Text>();
  c.speedLabel_ = c.bar_->children()[1]->getComponent<Text>();
  c.showPlaying(false, session.speed());

  return c;
}

void WatchControls::button(GameObject& parent, const char* name, const char* method, Vec2 offset, Vec2 size, Color colour,
                           const char* key) {
  GameObject& o = UiBuilder::element(name, &parent, {0.5f, 0.5f}, offset, size, colour);
  o.getComponent<Image>()->cornerRadius = 28;
  UiBuilder::label(o, "", 44, kWhite).show(key);
  ButtonAction a;
  a.target = this;
  a.methodName = method;
  a.method = Registry::get().find(std::type_index(typeid(*this)))->method(method);
  Button& b = o.addComponent<Button>();
  b.focus = "none";  // a recorded pad press moves among the run's own buttons, never these
  b.onClick.push_back(std::move(a));
}

void WatchControls::showPlaying(bool paused, float speed) {
  pauseLabel_->show(paused ? Labels::resume : Labels::pause);
  speedLabel_->show(Labels::speed, {{"speed", speedFigure(speed)}});
}

void WatchControls::showOffer(const std::string& lineKey, bool raceOffered) {
  // The card has the ways out: back to the screen the watch came from, or the race and the menu.
  bar_->setActive(false);
  line_->show(lineKey);
  raceButton_->setActive(raceOffered);
  menuButton_->setActive(raceOffered);
  backButton_->setActive(!raceOffered);
  card_->setActive(true);
}

void WatchControls::Pause() { session_->togglePause(); }
void WatchControls::Speed() { session_->nextSpeed(); }
void WatchControls::Back() { session_->back(); }
void WatchControls::Race() { session_->race(); }
void WatchControls::Menu() { session_->menu(); }

void WatchControls::reflect(ClassBuilder<WatchControls>& c) {
  c.method("Pause", &WatchControls::Pause)
      .method("Speed", &WatchControls::Speed)
      .method("Back", &WatchControls::Back)
      .method("Race", &WatchControls::Race)
      .method("Menu", &WatchControls::Menu);
}

ZD_REGISTER_COMPONENT(WatchControls);

}  // namespace zd
