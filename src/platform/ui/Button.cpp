#include "platform/ui/Button.h"

#include "platform/audio/Audio.h"

namespace zd {

void Button::onPointerDown(const PointerEvent&) {
  // Set before the actions run, so they already see pressed() as true.
  pressed_ = true;
  for (auto& a : onDown) a.invoke();
}

void Button::onPointerUp(const PointerEvent&) {
  pressed_ = false;
  for (auto& a : onUp) a.invoke();
}

void Button::onPointerClick(const PointerEvent&) {
  // Without onClick bindings no sound plays, even when clickSound is set.
  if (!onClick.empty() && !clickSound.empty()) Audio::playOneShot(clickSound, clickVolume);  // the tap itself
  for (auto& a : onClick) a.invoke();
}

void Button::reflect(ClassBuilder<Button>& c) {
  c.field("onClick", &Button::onClick)
      .field("onDown", &Button::onDown)
      .field("onUp", &Button::onUp)
      .field("pressedTint", &Button::pressedTint)
      .field("clickSound", &Button::clickSound)
      .field("clickVolume", &Button::clickVolume)
      .field("focus", &Button::focus);
}

ZD_REGISTER_COMPONENT(Button);
// The comma expression runs addFacet during static initialisation.
static const bool buttonFacet [[maybe_unused]] = (Registry::get().addFacet("button", "Button"), true);

}  // namespace zd
