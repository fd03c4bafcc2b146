/*
 * Builds a full-screen advert card from UI elements and runs its two buttons. show() puts a
 * backdrop on a kept-alive object, holds the clock, then hangs the panel, texts and buttons
 * beneath it. The buttons reach their methods through the registry, and Open ends in Close, so
 * either one takes the card down and lets go of the clock.
 */
#include "platform/ads/HouseInterstitialCard.h"

#include <optional>
#include <utility>

#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/os/AddressOpener.h"
#include "platform/time/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace zd {

namespace {

// Binds a button to a card method found by name in the registry. The name must be one that
// reflect() registers, as the lookup result is used without a check.
void callOnClick(GameObject& o, HouseInterstitialCard& card, const std::string& method) {
  ButtonAction a;
  a.target = &card;
  a.methodName = method;
  a.method = Registry::get().find(std::type_index(typeid(HouseInterstitialCard)))->method(method);
  o.addComponent<Button>().onClick.push_back(std::move(a));
}

}  // namespace

HouseInterstitialCard& HouseInterstitialCard::show(const std::string& address) {
  constexpr Vec2 centre{0.5f, 0.5f};
  constexpr float w = RectTransform::kReferenceWidth, h = RectTransform::kReferenceHeight;
  // The backdrop is far larger than the reference screen, so it covers any aspect ratio and
  // no tap reaches the game beneath.
  GameObject& root = UiBuilder::element(kObjectName, nullptr, centre, {0, 0}, {w * 4, h * 4}, Color{0.02f, 0.03f, 0.06f, 0.92f});
  World::current().keepAlive(root);
  root.getComponent<RectTransform>()->sortOrder = kSortOrder;
  auto& card = root.addComponent<HouseInterstitialCard>();
  card.address = address;
  // The clock is remembered, so the release goes to the very one that was held, whatever
  // Time::clock() returns by then.
  card.held_ = &Time::clock();
  card.held_->hold();

  GameObject& panel = UiBuilder::element("AdCard", &root, centre, {0, 0}, {880, 540}, Color{0.98f, 0.76f, 0.16f, 1});
  GameObject& title = UiBuilder::element("AdTitle", &panel, centre, {0, 170}, {760, 110}, std::nullopt);
  UiBuilder::label(title, "MORE GAMES", 72, {0.1f, 0.08f, 0.06f, 1});
  GameObject& body = UiBuilder::element("AdText", &panel, centre, {0, 40}, {760, 120}, std::nullopt);
  UiBuilder::label(body, "More roads, more cars, more zombies from the same garage.", 34, {0.1f, 0.08f, 0.06f, 1});
  GameObject& openButton = UiBuilder::element("AdOpen", &panel, centre, {0, -150}, {460, 120}, Color{0.12f, 0.55f, 0.22f, 1});
  UiBuilder::label(openButton, "SEE OUR GAMES", 44, {1, 1, 1, 1});
  callOnClick(openButton, card, "Open");
  // Anchored to the panel's top right corner and moved 60 units inwards on both axes.
  GameObject& closeButton = UiBuilder::element("AdClose", &panel, {1, 1}, {-60, -60}, {96, 96}, Color{0.15f, 0.15f, 0.15f, 1});
  UiBuilder::label(closeButton, "X", 52, {1, 1, 1, 1});
  callOnClick(closeButton, card, "Close");
  closeButton.getComponent<Button>()->focus = "first back";  // a pad's A or B closes the card, never opens the store
  return card;
}

void HouseInterstitialCard::Close() {
  // Only the first call counts; a repeat would emit a second ad_close and destroy the object
  // again.
  if (closing_) return;
  closing_ = true;
  // With no current Services the event is dropped, and the card still closes.
  if (Services* s = Services::currentOrNull()) s->emit("ad_close");
  releaseClock();
  World::current().destroy(gameObject());
}

// Covers a card destroyed without Close, which would otherwise leave the clock held. After Close
// there is nothing left to release.
void HouseInterstitialCard::onDestroy() { releaseClock(); }

void HouseInterstitialCard::releaseClock() {
  // The pointer is cleared before the release, so a later call finds null and one hold is not
  // released twice.
  if (held_) std::exchange(held_, nullptr)->release();
}

void HouseInterstitialCard::Open() {
  AddressOpener::open(address);
  Close();
}

void HouseInterstitialCard::reflect(ClassBuilder<HouseInterstitialCard>& c) {
  // The buttons in show() look these method names up as strings, so a renamed method must be
  // changed there too.
  c.field("address", &HouseInterstitialCard::address)
      .method("Close", &HouseInterstitialCard::Close)
      .method("Open", &HouseInterstitialCard::Open);
}

ZD_REGISTER_COMPONENT(HouseInterstitialCard);

}  // namespace zd
