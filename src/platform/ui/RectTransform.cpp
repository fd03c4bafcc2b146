#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace zd {

float RectTransform::canvasScale(int w, int h) { return std::min(w / kReferenceWidth, h / kReferenceHeight); }

ScreenRect RectTransform::screenRect(int w, int h) const {
  float scale = canvasScale(w, h);
  ScreenRect parentRect{{0, 0}, {float(w), float(h)}};
  Vec3 parentScale{1, 1, 1};
  if (GameObject* p = gameObject().parent())
    if (auto* pr = p->getComponent<RectTransform>()) {
      parentRect = pr->screenRect(w, h);
      parentScale = p->transform().lossyScale();
    }
  const Transform& t = gameObject().transform();
  Vec2 anchorPoint = parentRect.min + anchor * parentRect.size();
  Vec3 local = t.localPosition();
  Vec2 centreOfPivot = anchorPoint + Vec2(local.x * parentScale.x, local.y * parentScale.y) * scale;
  Vec3 s = t.lossyScale();
  Vec2 px = size * Vec2(s.x, s.y) * scale;
  Vec2 min = centreOfPivot - pivot * px;
  return {min, min + px};
}

void RectTransform::reflect(ClassBuilder<RectTransform>& c) {
  c.field("anchor", &RectTransform::anchor)
      .field("pivot", &RectTransform::pivot)
      .field("size", &RectTransform::size)
      .field("raycastTarget", &RectTransform::raycastTarget)
      .field("sortOrder", &RectTransform::sortOrder);
}

ZD_REGISTER_COMPONENT(RectTransform);
static const bool rectFacet [[maybe_unused]] = (Registry::get().addFacet("rect", "RectTransform"), true);

}  // namespace zd
