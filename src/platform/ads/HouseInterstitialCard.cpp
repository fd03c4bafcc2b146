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

HouseInterstitialCard& HouseInterstitialCard::show(const std::string& address) {
  constexpr Vec2 centre{0.5f, 0.5f};
  auto& card = open<HouseInterstitialCard>(kObjectName, kSortOrder, Color{0.02f, 0.03f, 0.06f, 0.92f});
  GameObject& root = card.gameObject();
  card.address = address;

  GameObject& panel = UiBuilder::element("AdCard", &root, centre, {0, 0}, {880, 540}, Color{0.98f, 0.76f, 0.16f, 1});
  GameObject& title = UiBuilder::element("AdTitle", &panel, centre, {0, 170}, {760, 110}, std::nullopt);
  UiBuilder::label(title, "", 72, {0.1f, 0.08f, 0.06f, 1}).show("ad.title");
  GameObject& body = UiBuilder::element("AdText", &panel, centre, {0, 40}, {760, 120}, std::nullopt);
  UiBuilder::label(body, "", 34, {0.1f, 0.08f, 0.06f, 1}).show("ad.text");
  GameObject& openButton = UiBuilder::element("AdOpen", &panel, centre, {0, -150}, {460, 120}, Color{0.12f, 0.55f, 0.22f, 1});
  UiBuilder::label(openButton, "", 44, {1, 1, 1, 1}).show("ad.open");
  card.callOnClick(openButton, "Open");
  GameObject& closeButton = UiBuilder::element("AdClose", &panel, {1, 1}, {-60, -60}, {96, 96}, Color{0.15f, 0.15f, 0.15f, 1});
  UiBuilder::label(closeButton, "", 52, {1, 1, 1, 1}).show("common.close");
  card.callOnClick(closeButton, "Close").focus = "first back";  // a pad's A or B closes the card, never opens the store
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
