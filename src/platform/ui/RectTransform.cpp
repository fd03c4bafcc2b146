/*
 * Works out where a UI element lies on the screen in pixels. screenRect climbs the parents by
 * recursion, takes the parent's rectangle (cut to the safe area on point-anchored axes), finds the
 * pivot's place in it and lays the box around that point. Nothing is cached, so each call follows
 * the current transforms, insets and screen size.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/SafeArea.h"

namespace zd {

// The smaller ratio wins, so the whole reference area fits: 1920×720 gives min(1.5, 1) = 1.
float RectTransform::canvasScale(int w, int h) { return std::min(w / kReferenceWidth, h / kReferenceHeight); }

namespace {

// The parent's rectangle narrowed, on each axis where the element is anchored to a point, to
// the screen's safe area (unless they do not overlap there).
ScreenRect safePart(ScreenRect parent, int w, int h, bool stretchX, bool stretchY) {
  const ScreenInsets& in = SafeArea::insets();
  if (in.none()) return parent;
  const ScreenRect safe{{in.left, in.bottom}, {float(w) - in.right, float(h) - in.top}};
  auto narrow = [](float& lo, float& hi, float safeLo, float safeHi) {
    float a = std::max(lo, safeLo), b = std::min(hi, safeHi);
    if (a < b) lo = a, hi = b;
  };
  if (!stretchX) narrow(parent.min.x, parent.max.x, safe.min.x, safe.max.x);
  if (!stretchY) narrow(parent.min.y, parent.max.y, safe.min.y, safe.max.y);
  return parent;
}

}  // namespace

ScreenRect RectTransform::screenRect(int w, int h) const {
  float scale = canvasScale(w, h);
  ScreenRect parentRect{{0, 0}, {float(w), float(h)}};
  Vec3 parentScale{1, 1, 1};
  // Under a parent without a RectTransform the element is laid out against the whole screen, and
  // its offset is not scaled by that parent.
  if (GameObject* p = gameObject().parent())
    if (auto* pr = p->getComponent<RectTransform>()) {
      parentRect = pr->screenRect(w, h);
      parentScale = p->transform().lossyScale();
    }
  const Transform& t = gameObject().transform();
  const Vec2 far = anchorMax.value_or(anchor);
  const ScreenRect area = safePart(parentRect, w, h, far.x != anchor.x, far.y != anchor.y);
  const Vec2 anchorPoint = area.min + anchor * area.size();
  const Vec2 span = (far - anchor) * area.size();  // zero on point-anchored axes
  Vec3 local = t.localPosition();
  Vec2 centreOfPivot = anchorPoint + pivot * span + Vec2(local.x * parentScale.x, local.y * parentScale.y) * scale;
  Vec3 s = t.lossyScale();
  Vec3 own = t.localScale();
  // The span comes from a parent rectangle already in scaled pixels, so only the element's own
  // scale applies to it; `size` is in reference pixels and needs the full scale. With all scales
  // 1, a 400-pixel span and a size of -20 give 380, inset by 10 on each side at pivot 0.5.
  Vec2 px = span * Vec2(own.x, own.y) + size * Vec2(s.x, s.y) * scale;
  Vec2 min = centreOfPivot - pivot * px;
  return {min, min + px};
}

void RectTransform::stretchToParent() {
  anchor = {0, 0};
  anchorMax = Vec2{1, 1};
  size = {0, 0};
}

void RectTransform::reflect(ClassBuilder<RectTransform>& c) {
  c.field("anchor", &RectTransform::anchor)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("size", &RectTransform::size)
      .field("raycastTarget", &RectTransform::raycastTarget)
      .field("sortOrder", &RectTransform::sortOrder);
}

ZD_REGISTER_COMPONENT(RectTransform);
static const bool rectFacet [[maybe_unused]] = (Registry::get().addFacet("rect", "RectTransform"), true);

}  // namespace zd
