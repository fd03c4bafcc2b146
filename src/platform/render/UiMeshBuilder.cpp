#include "platform/render/UiMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <type_traits>

#include <glm/common.hpp>

namespace zd {

std::vector<Vec2> UiMeshBuilder::fillPolygon(FillMethod method, float amount) {
  if (method == FillMethod::Full) amount = 1;
  if (!(amount > 0)) return {};  // also NaN
  amount = std::min(amount, 1.0f);
  if (method != FillMethod::Radial360) return {{0, 0}, {amount, 0}, {amount, 1}, {0, 1}};

  // Clockwise on screen from 12 o'clock: direction (sin a, -cos a) with v pointing down.
  float sweep = amount * 2 * std::numbers::pi_v<float>;
  std::vector<Vec2> fan{{0.5f, 0.5f}, {0.5f, 0.0f}};
  const Vec2 corners[] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
  for (int i = 0; i < 4; ++i)
    if (std::numbers::pi_v<float> * (0.25f + 0.5f * static_cast<float>(i)) < sweep) fan.push_back(corners[i]);
  Vec2 dir{std::sin(sweep), -std::cos(sweep)};
  fan.push_back(Vec2(0.5f) + dir * (0.5f / std::max(std::abs(dir.x), std::abs(dir.y))));
  return fan;
}

UiText UiMeshBuilder::fitted(const UiText& text, const Font& font) {
  UiText out = text;
  const float room = text.rect.width * (1 - 2 * kTextMargin);
  const float width = font.measure(text.text, text.pixelSize);
  if (!(room > 0) || width <= room) return out;
  const float shrink = room / width;
  // A little too wide: a little smaller reads better than a break. Much too wide: break it.
  if (shrink < kLeastShrink && text.text.find('\n') == std::string::npos && text.text.find(' ') != std::string::npos) {
    // Greedy breaks at spaces.
    std::string wrapped, line;
    size_t start = 0;
    bool fits = true;
    while (start <= text.text.size() && fits) {
      size_t end = text.text.find(' ', start);
      if (end == std::string::npos) end = text.text.size();
      std::string word = text.text.substr(start, end - start);
      std::string tried = line.empty() ? word : line + " " + word;
      if (!line.empty() && font.measure(tried, text.pixelSize) > room) {
        wrapped += (wrapped.empty() ? "" : "\n") + line;
        line = word;
      } else {
        line = tried;
      }
      fits = font.measure(line, text.pixelSize) <= room;
      start = end + 1;
    }
    wrapped += (wrapped.empty() ? "" : "\n") + line;
    const auto lines = static_cast<float>(std::count(wrapped.begin(), wrapped.end(), '\n') + 1);
    const float height =
        font.ascent(text.pixelSize) - font.descent(text.pixelSize) + font.lineHeight(text.pixelSize) * (lines - 1);
    if (fits && height <= text.rect.height) {
      out.text = std::move(wrapped);
      return out;
    }
  }
  out.pixelSize = std::max(text.pixelSize / 2, text.pixelSize * shrink);
  return out;
}

bool UiMeshBuilder::hasDropShadow(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b > 0.5f; }

float UiMeshBuilder::dropShadowOffset(float pixelSize) { return std::max(1.0f, std::round(pixelSize / 20)); }

void UiMeshBuilder::addFan(const std::vector<Vec2>& unitPoints, const PixelRect& rect, Vec2 uv0, Vec2 uv1, Color color,
                           float cornerRadius) {
  if (unitPoints.size() < 3) return;
  Vec2 size{rect.width, rect.height};
  Vec2 centre = Vec2(rect.x, rect.y) + size / 2.0f;
  float radius = std::clamp(cornerRadius, 0.0f, std::min(size.x, size.y) / 2);
  Vec3 shape{size / 2.0f, radius};
  auto vertex = [&](Vec2 unit) {
    Vec2 p = Vec2(rect.x, rect.y) + unit * size;
    return UiVertex{p, uv0 + unit * (uv1 - uv0), Vec4(color.r, color.g, color.b, color.a), p - centre, shape};
  };
  for (size_t i = 1; i + 1 < unitPoints.size(); ++i) {
    item_.push_back(vertex(unitPoints[0]));
    item_.push_back(vertex(unitPoints[i]));
    item_.push_back(vertex(unitPoints[i + 1]));
  }
}

void UiMeshBuilder::place(UiBatchKind kind, TextureId texture) {
  if (item_.empty()) return;
  Bounds bounds{item_[0].position, item_[0].position};
  for (const UiVertex& v : item_) {
    bounds.min = glm::min(bounds.min, v.position);
    bounds.max = glm::max(bounds.max, v.position);
  }
  // Back through the batches to the latest of this kind, unless something on the way covers it.
  Pending* into = nullptr;
  for (std::size_t i = used_; i-- > 0;) {
    Pending& p = pending_[i];
    if (p.kind == kind && p.texture == texture) {
      into = &p;
      break;
    }
    if (p.all.overlaps(bounds) &&
        std::any_of(p.items.begin(), p.items.end(), [&](const Bounds& b) { return b.overlaps(bounds); }))
      break;
  }
  if (!into) {
    if (used_ == pending_.size()) pending_.emplace_back();
    into = &pending_[used_++];
    into->kind = kind;
    into->texture = texture;
    into->all = bounds;
    into->items.clear();
    into->vertices.clear();
  }
  into->all = {glm::min(into->all.min, bounds.min), glm::max(into->all.max, bounds.max)};
  into->items.push_back(bounds);
  into->vertices.insert(into->vertices.end(), item_.begin(), item_.end());
  item_.clear();
}

void UiMeshBuilder::build(const std::vector<UiItem>& items, Font& font) {
  vertices_.clear();
  batches_.clear();
  item_.clear();
  used_ = 0;
  const Vec2 white = font.whiteUv();  // plain shapes need no texture, but the vertex keeps a uv
  const auto unitQuad = fillPolygon(FillMethod::Full, 1);
  for (const UiItem& item : items) {
    std::visit(
        [&](const auto& it) {
          using T = std::decay_t<decltype(it)>;
          if (it.color.a <= 0) return;
          if constexpr (std::is_same_v<T, UiRect>) {
            addFan(unitQuad, it.rect, white, white, it.color, it.cornerRadius);
            place(UiBatchKind::Plain, TextureId{});
          } else if constexpr (std::is_same_v<T, UiImage>) {
            bool plain = it.texture == TextureId{};
            addFan(fillPolygon(it.fill, it.fillAmount), it.rect, plain ? white : Vec2(0, 0), plain ? white : Vec2(1, 1), it.color,
                   it.cornerRadius);
            place(plain ? UiBatchKind::Plain : UiBatchKind::Image, it.texture);
          } else {
            const float room = it.rect.width * (1 - 2 * kTextMargin);
            const bool overflows = it.rect.width > 0 && font.measure(it.text, it.pixelSize) > room;
            const UiText& shown = overflows ? fitted(it, font) : it;  // the copy only for the rare label too long
            const TextLayout layout = font.layout(shown);
            if (it.dropShadow && hasDropShadow(it.color)) {
              const float offset = dropShadowOffset(shown.pixelSize);
              const Color shade{0, 0, 0, kDropShadowAlpha * it.color.a};
              for (const GlyphQuad& g : layout.glyphs) {
                PixelRect r{g.x0 + offset, g.y0 + offset, g.x1 - g.x0, g.y1 - g.y0};
                addFan(unitQuad, r, {g.u0, g.v0}, {g.u1, g.v1}, shade, 0);
              }
            }
            for (const GlyphQuad& g : layout.glyphs) {
              PixelRect r{g.x0, g.y0, g.x1 - g.x0, g.y1 - g.y0};
              addFan(unitQuad, r, {g.u0, g.v0}, {g.u1, g.v1}, it.color, 0);
            }
            place(UiBatchKind::Text, TextureId{});
          }
        },
        item);
  }
  for (std::size_t i = 0; i < used_; ++i) {
    const Pending& p = pending_[i];
    batches_.push_back(
        {p.kind, p.texture, static_cast<std::uint32_t>(vertices_.size()), static_cast<std::uint32_t>(p.vertices.size())});
    vertices_.insert(vertices_.end(), p.vertices.begin(), p.vertices.end());
  }
}

}  // namespace zd
