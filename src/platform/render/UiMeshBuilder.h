#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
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

// What a batch is drawn with. Plain shapes (plates, bars, rings) get a program with no texture
// lookup, which is a large part of a UI pixel's cost on a software rasteriser; text reads the
// font atlas; an image reads its own texture.
enum class UiBatchKind : std::uint8_t { Plain, Text, Image };

// A run of UI triangles drawn in one call.
struct UiBatch {
  UiBatchKind kind = UiBatchKind::Plain;
  TextureId texture;  // an Image batch's
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
};

// Turns UI items into triangles (three vertices each), drawn as if in list order: an item joins
// the latest batch of its kind when nothing drawn since then covers any of its pixels, so a row
// of buttons is one batch of plates and one of labels, yet what lies over what never changes.
class UiMeshBuilder {
 public:
  void build(const std::vector<UiItem>& items, Font& font);
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiBatch>& batches() const { return batches_; }

  // The shown part of a filled image in unit rect coordinates (u right, v down): a polygon
  // that is a triangle fan about its first point; empty when nothing shows.
  static std::vector<Vec2> fillPolygon(FillMethod method, float amount);
  // A label too long for its rect (wider than its room, or its lines taller than the rect) is
  // drawn at the largest size that fits on its lines, down to its least size; past that, a label
  // that may wrap is broken at its spaces at the largest size whose lines fit. What fits nowhere
  // is drawn smaller still: a label is never cut and never leaves its rect.
  static UiText fitted(const UiText& text, const Font& font);
  static bool fits(const UiText& text, const Font& font);
  static float roomFor(const UiText& text);    // the width a line may take
  static constexpr float kTextMargin = 0.04f;  // of the rect's width, kept clear on each side
  static constexpr float kLeastShrink = 0.6f;  // the least size where the label gives none

  // Which text colours get a dark outline (light ones), how wide it is, and how dark: dark copies
  // of the glyphs on the four diagonals about them, under the text.
  static bool hasOutline(const Color& textColor);
  static float outlineWidth(float pixelSize);
  static constexpr float kOutlineAlpha = 0.9f;
  static constexpr int kOutlineCopies = 4;  // on the diagonals: a fill cost a phone's GPU notices

 private:
  struct Bounds {
    Vec2 min, max;
    bool overlaps(const Bounds& o) const {  // sharing an edge shares no pixel
      return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
  };
  // A batch while the list is read: its vertices and the bounds of each item in it.
  struct Pending {
    UiBatchKind kind;
    TextureId texture;
    Bounds all;
    std::vector<Bounds> items;
    std::vector<UiVertex> vertices;
  };

  // A label too long for its rect is fitted once, not every frame: by its text, sizes and rect.
  const UiText& fittedOnce(const UiText& text, const Font& font);
  struct Fit {
    std::string text;
    float pixelSize;
  };
  std::unordered_map<std::string, Fit> fits_;
  UiText fitScratch_;

  void addFan(const std::vector<Vec2>& unitPoints, const PixelRect& rect, Vec2 uv0, Vec2 uv1, Color color, float cornerRadius);
  void place(UiBatchKind kind, TextureId texture);  // the item in item_ into a batch

  std::vector<UiVertex> item_;    // the item being built
  std::vector<Pending> pending_;  // kept between builds for their storage; the first used_ are live
  std::size_t used_ = 0;
  std::vector<UiVertex> vertices_;
  std::vector<UiBatch> batches_;
};

}  // namespace zd
