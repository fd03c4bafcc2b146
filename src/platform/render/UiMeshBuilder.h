#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/RenderFrame.h"

namespace zd {

struct UiVertex {
  Vec2 position;  // pixels, y down
  Vec2 uv;
  Vec4 color;
  Vec2 local;  // offset from the centre of the item's rect, for rounded corners
  Vec3 shape;  // half width, half height, corner radius
};

// A run of consecutive UI triangles that share a texture; texture 0 is the font atlas,
// which also holds the white texel that solid shapes use.
struct UiBatch {
  TextureId texture;
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
};

// Turns UI items into triangles (three vertices each), keeping list order.
class UiMeshBuilder {
 public:
  void build(const std::vector<UiItem>& items, Font& font);
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiBatch>& batches() const { return batches_; }

  // The shown part of a filled image in unit rect coordinates (u right, v down): a polygon
  // that is a triangle fan about its first point; empty when nothing shows.
  static std::vector<Vec2> fillPolygon(FillMethod method, float amount);
  // A label that is wider than its rect is drawn smaller, or, when that would take it below
  // kLeastShrink of its size, broken into lines at its spaces if they fit the rect's height;
  // never below half its size. So it stays inside its element.
  static UiText fitted(const UiText& text, const Font& font);
  static constexpr float kTextMargin = 0.04f;  // of the rect's width, kept clear on each side
  static constexpr float kLeastShrink = 0.8f;

  // Which text colours get a drop shadow (light ones), how far it falls, and how dark it is.
  static bool hasDropShadow(const Color& textColor);
  static float dropShadowOffset(float pixelSize);
  static constexpr float kDropShadowAlpha = 0.45f;

 private:
  void addFan(const std::vector<Vec2>& unitPoints, const PixelRect& rect, Vec2 uv0, Vec2 uv1, Color color,
              float cornerRadius, TextureId texture);

  std::vector<UiVertex> vertices_;
  std::vector<UiBatch> batches_;
};

}  // namespace zd
