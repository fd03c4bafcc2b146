#pragma once
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace zd {

// Screen rectangle in pixels, origin bottom-left, y up.
struct ScreenRect {
  Vec2 min{0, 0}, max{0, 0};
  Vec2 centre() const { return (min + max) * 0.5f; }
  Vec2 size() const { return max - min; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Places a UI element on the screen. Its anchor is a point of the parent's rectangle
// (0,0 bottom-left … 1,1 top-right; the screen for a top element); the object's own local
// position is the offset from that point in reference pixels (1280×720), and its local scale
// scales the size. So tweens move and scale UI elements through the ordinary transform.
//
// With `anchorMax` set, the element stretches: on each axis where `anchorMax` differs from
// `anchor` it spans the parent from one anchor to the other, and `size` is added to that span
// (a negative size insets it). An element anchored to a point on an axis sits in the safe
// area (SafeArea) of the parent on that axis; a stretched one covers the parent, notch and all,
// so a backdrop dims the whole screen while the buttons stay clear of the cut-out.
class RectTransform : public Component {
 public:
  static constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
  static float canvasScale(int screenW, int screenH);

  Vec2 anchor{0.5f, 0.5f};
  std::optional<Vec2> anchorMax;
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size{100, 100};
  bool raycastTarget = true;
  // Among top-level elements, a higher order is drawn above and takes pointers first;
  // equal orders keep creation order. Lets an overlay stay on top of later scenes.
  int32_t sortOrder = 0;

  ScreenRect screenRect(int screenW, int screenH) const;
  // Stretch across the whole parent: anchor (0,0), anchorMax (1,1), no size of its own.
  void stretchToParent();

  static void reflect(ClassBuilder<RectTransform>& c);
};

}  // namespace zd
