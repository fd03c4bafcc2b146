#include "game/screens/LockedHint.h"

namespace game {

using namespace zd;

void LockedHint::start() {
  openKey_ = label->key;
  openText_ = label->text;
  openColor_ = label->color;
}

void LockedHint::lateUpdate() {
  bool locked = false;
  for (auto& tag : priceTags) locked = locked || (tag.valid() && tag->activeSelf());
  if (shown_ == int(locked)) return;  // no table lookup a frame
  shown_ = int(locked);
  if (locked || !openKey_.empty())
    label->show(locked ? lockedKey : openKey_);
  else
    label->text = openText_;
  label->color = locked ? lockedColor : openColor_;
}

void LockedHint::reflect(ClassBuilder<LockedHint>& c) {
  c.field("label", &LockedHint::label)
      .field("priceTags", &LockedHint::priceTags)
      .field("lockedKey", &LockedHint::lockedKey)
      .field("lockedColor", &LockedHint::lockedColor);
}

ZD_REGISTER_COMPONENT(LockedHint);

}  // namespace game
