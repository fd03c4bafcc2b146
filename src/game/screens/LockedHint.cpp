/*
 * The label's scene text and colour are saved in start as the open state, and lateUpdate then
 * picks between them and the locked pair every time it runs.
 */
#include "game/screens/LockedHint.h"

namespace game {

using namespace zd;

void LockedHint::start() {
  openText_ = label->text;
  openColor_ = label->color;
}

void LockedHint::lateUpdate() {
  bool locked = false;
  // One active tag is enough; invalid references are skipped, and an empty list counts as not
  // locked.
  for (auto& tag : priceTags) locked = locked || (tag.valid() && tag->activeSelf());
  label->text = locked ? lockedText : openText_;
  label->color = locked ? lockedColor : openColor_;
}

void LockedHint::reflect(ClassBuilder<LockedHint>& c) {
  c.field("label", &LockedHint::label)
      .field("priceTags", &LockedHint::priceTags)
      .field("lockedText", &LockedHint::lockedText)
      .field("lockedColor", &LockedHint::lockedColor);
}

ZD_REGISTER_COMPONENT(LockedHint);

}  // namespace game
